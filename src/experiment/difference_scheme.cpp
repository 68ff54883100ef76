#include "experiment/difference_scheme.h"

#include "engine/errors.h"
#include "experiment/experiment.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <immintrin.h>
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

// The value of an interior node, finite or not.
double InteriorValue(double left, double mid, double right, double f, const InteriorCoefficients& k)
{
    const double a = right - 2 * mid;
    const double rhs = (left + a) * k.diffusion + f;
    return (mid / k.dt + rhs) / k.denominator;
}

std::size_t ScalarInteriorNodes(const double* prev, double* cur, const double* f, std::size_t first,
                                std::size_t count, const InteriorCoefficients& k)
{
    std::size_t bad = first + count;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = first + j;
        cur[i] = InteriorValue(prev[i - 1], prev[i], prev[i + 1], f[j], k);
        if (!std::isfinite(cur[i]) && bad == first + count)
            bad = i;
    }
    return bad;
}

__attribute__((target("avx2"))) std::size_t VectorInteriorNodes(const double* prev, double* cur, const double* f,
                                                                std::size_t first, std::size_t count,
                                                                const InteriorCoefficients& k)
{
    const __m256d two = _mm256_set1_pd(2), diffusion = _mm256_set1_pd(k.diffusion), dt = _mm256_set1_pd(k.dt);
    const __m256d denominator = _mm256_set1_pd(k.denominator);
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL), signBit = _mm256_set1_pd(-0.0);
    std::size_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const std::size_t i = first + j;
        const __m256d left = _mm256_loadu_pd(prev + i - 1), mid = _mm256_loadu_pd(prev + i);
        const __m256d right = _mm256_loadu_pd(prev + i + 1);
        const __m256d a = _mm256_sub_pd(right, _mm256_mul_pd(two, mid));
        const __m256d rhs = _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(left, a), diffusion), _mm256_loadu_pd(f + j));
        const __m256d u = _mm256_div_pd(_mm256_add_pd(_mm256_div_pd(mid, dt), rhs), denominator);
        _mm256_storeu_pd(cur + i, u);
        const int finite = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(signBit, u), infinity, _CMP_LT_OQ));
        if (finite != 0xF)
            return i + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(finite)));
    }
    return ScalarInteriorNodes(prev, cur, f + j, first + j, count - j, k);
}

// InteriorValue on eight nodes.
__attribute__((target("avx512f"), always_inline)) inline __m512d Avx512Nodes(__m512d left, __m512d mid,
                                                                              __m512d right, __m512d source,
                                                                              const InteriorCoefficients& k)
{
    const __m512d a = _mm512_sub_pd(right, _mm512_mul_pd(_mm512_set1_pd(2), mid));
    const __m512d rhs = _mm512_add_pd(_mm512_mul_pd(_mm512_add_pd(left, a), _mm512_set1_pd(k.diffusion)), source);
    return _mm512_div_pd(_mm512_add_pd(_mm512_div_pd(mid, _mm512_set1_pd(k.dt)), rhs), _mm512_set1_pd(k.denominator));
}

// Eight nodes a group, the tail a group of fewer: masked loads and stores only there,
// as they are slow.
__attribute__((target("avx512f"))) std::size_t Avx512InteriorNodes(const double* prev, double* cur, const double* f,
                                                                   std::size_t first, std::size_t count,
                                                                   const InteriorCoefficients& k)
{
    const __m512d infinity = _mm512_set1_pd(HUGE_VAL);
    std::size_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const std::size_t i = first + j;
        const __m512d u = Avx512Nodes(_mm512_loadu_pd(prev + i - 1), _mm512_loadu_pd(prev + i),
                                      _mm512_loadu_pd(prev + i + 1), _mm512_loadu_pd(f + j), k);
        _mm512_storeu_pd(cur + i, u);
        const __mmask8 finite = _mm512_cmp_pd_mask(_mm512_abs_pd(u), infinity, _CMP_LT_OQ);
        if (finite != 0xFF)
            return i + static_cast<std::size_t>(std::countr_one(static_cast<unsigned>(finite)));
    }
    if (j == count)
        return first + count;
    const std::size_t i = first + j;
    const auto lanes = static_cast<__mmask8>((1u << (count - j)) - 1);
    const __m512d u = Avx512Nodes(_mm512_maskz_loadu_pd(lanes, prev + i - 1), _mm512_maskz_loadu_pd(lanes, prev + i),
                                  _mm512_maskz_loadu_pd(lanes, prev + i + 1), _mm512_maskz_loadu_pd(lanes, f + j), k);
    _mm512_mask_storeu_pd(cur + i, lanes, u);
    const __mmask8 finite = _mm512_mask_cmp_pd_mask(lanes, _mm512_abs_pd(u), infinity, _CMP_LT_OQ);
    if (finite != lanes)
        return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(lanes & ~finite)));
    return first + count;
}

const CpuRoad kSchemeRoad = ChosenRoad();

} // namespace

std::size_t InteriorNodesOn(CpuRoad road, const double* prev, double* cur, const double* f, std::size_t first,
                            std::size_t count, const InteriorCoefficients& k)
{
    switch (road) {
    case CpuRoad::Avx512: return Avx512InteriorNodes(prev, cur, f, first, count, k);
    case CpuRoad::Avx2: return VectorInteriorNodes(prev, cur, f, first, count, k);
    case CpuRoad::Scalar: break;
    }
    return ScalarInteriorNodes(prev, cur, f, first, count, k);
}

std::size_t InteriorNodes(const double* prev, double* cur, const double* f, std::size_t first, std::size_t count,
                          const InteriorCoefficients& k)
{
    return InteriorNodesOn(kSchemeRoad, prev, cur, f, first, count, k);
}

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
