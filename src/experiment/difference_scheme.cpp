#include "experiment/difference_scheme.h"

#include "engine/errors.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace teplo {

double Finite(double v)
{
    if (!std::isfinite(v))
        RaiseNotFinite(v);
    return v;
}

double Quotient(double a, double b)
{
    if (b == 0)
        throw ArithmeticError(FailureKind::DivisionByZero);
    return Finite(a / b);
}

namespace {

// 0 when the system does not tell.
std::uint64_t PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 on failure, which must not be cast to an unsigned size.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

void RaiseNotFinite(double v) { throw ArithmeticError(std::isnan(v) ? FailureKind::Undefined : FailureKind::Overflow); }

InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double denominator = Finite(Quotient(1, dt) + b);
    if (denominator == 0)
        throw ArithmeticError(FailureKind::DivisionByZero);
    return {diffusion, dt, denominator};
}

// "1,6 ГБ", "24 МБ": megabytes whole up to a gigabyte, then gigabytes to a tenth, rounded up.
std::string MemoryAmount(std::uint64_t bytes)
{
    const double megabytes = std::ceil(static_cast<double>(bytes) / (1 << 20));
    if (megabytes < 1024)
        return RealForm(megabytes) + " МБ";
    return RealForm(std::ceil(megabytes / 1024 * 10) / 10) + " ГБ";
}

namespace {

// What a run of n intervals by the scheme holds: its two layers and the scheme's arrays.
std::uint64_t RunBytes(const DifferenceScheme& scheme, std::int32_t n)
{
    const std::uint64_t nodes = static_cast<std::uint64_t>(n) + 1;
    return 2 * nodes * sizeof(double) + scheme.ArrayBytes(nodes);
}

LayerAllocationError MemoryRefusal(const DifferenceScheme& scheme, std::int32_t n)
{
    const std::string whose = scheme.ArrayBytes(static_cast<std::size_t>(n) + 1) > 0
                                  ? "слоям и массивам схемы «" + scheme.Name() + "»"
                                  : "слоям";
    return LayerAllocationError("Недостаточно памяти для разбиения n = " + std::to_string(n) + ": " + whose +
                                " нужно " + MemoryAmount(RunBytes(scheme, n)) + ".");
}

// The system grants more than it has and kills the program when the pages are touched, so a
// need beyond the physical memory is refused in advance.
void CheckPhysicalMemory(const DifferenceScheme& scheme, std::int32_t n)
{
    const std::uint64_t memory = PhysicalMemory();
    if (memory != 0 && RunBytes(scheme, n) > memory)
        throw MemoryRefusal(scheme, n);
}

}  // namespace

std::array<std::vector<double>, 2> TExperiment::NewLayers(std::int32_t n) const
{
    CheckPhysicalMemory(*scheme_, n);
    const std::size_t nodes = static_cast<std::size_t>(n) + 1;
    try {
        return {std::vector<double>(nodes, 0.0), std::vector<double>(nodes, 0.0)};
    } catch (const std::bad_alloc&) {
        throw MemoryRefusal(*scheme_, n);
    } catch (const std::length_error&) {
        throw MemoryRefusal(*scheme_, n);
    }
}

void TExperiment::ReserveScheme(DifferenceScheme& scheme, std::int32_t n)
{
    CheckPhysicalMemory(scheme, n);
    try {
        scheme.Reserve(static_cast<std::size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        throw MemoryRefusal(scheme, n);
    } catch (const std::length_error&) {
        throw MemoryRefusal(scheme, n);
    }
}

}  // namespace teplo
