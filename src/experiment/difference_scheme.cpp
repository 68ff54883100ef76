#include "experiment/difference_scheme.h"

#include "engine/errors.h"
#include "experiment/experiment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <unistd.h>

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
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace

void RaiseNotFinite(double v)
{
    throw ArithmeticError(std::isnan(v) ? FailureKind::Undefined : FailureKind::Overflow);
}

InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double denominator = Finite(Quotient(1, dt) + b);
    if (denominator == 0)
        throw ArithmeticError(FailureKind::DivisionByZero);
    return {diffusion, dt, denominator};
}

std::array<std::vector<double>, 2> TExperiment::NewLayers(std::int32_t n)
{
    const std::uint64_t nodes = static_cast<std::uint64_t>(n) + 1;
    const std::uint64_t memory = PhysicalMemory();
    // The system grants more than it has and kills the program when the pages are
    // touched, so a need beyond the physical memory is refused in advance.
    const std::string refusal = "Недостаточно памяти для разбиения n = " + std::to_string(n) + ".";
    if (memory != 0 && 2 * nodes * sizeof(double) > memory)
        throw LayerAllocationError(refusal);
    try {
        return {std::vector<double>(nodes, 0.0), std::vector<double>(nodes, 0.0)};
    } catch (const std::bad_alloc&) {
        throw LayerAllocationError(refusal);
    } catch (const std::length_error&) {
        throw LayerAllocationError(refusal);
    }
}

} // namespace teplo
