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
        throw ArithmeticError("Ошибка: деление на ноль!");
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
    if (std::isnan(v))
        throw ArithmeticError("Ошибка: операция не имеет определённого результата.");
    throw ArithmeticError("Ошибка: результат операции слишком велик.");
}

InteriorCoefficients MakeInteriorCoefficients(double aa, double h, double dt, double b)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double denominator = Finite(Quotient(1, dt) + b);
    if (denominator == 0)
        throw ArithmeticError("Ошибка: деление на ноль!");
    return {diffusion, dt, denominator};
}

double FluxEnd(double inner, double q, double h, double k)
{
    return Finite(inner + Quotient(Finite(q * h), k));
}

double ExchangeEnd(double inner, double q, double hc, double h)
{
    const double hh = Finite(hc * h);
    return Quotient(Finite(inner + Finite(q * hh)), Finite(hh + 1));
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

double TExperiment::GetR() const
{
    return h_ > 0 ? (dt_ * aa_) / (h_ * h_) : -1;
}

double TExperiment::GetCur(std::int32_t i) const
{
    return i >= 0 && i <= n_ ? uCur_[static_cast<std::size_t>(i)] : -1;
}

double TExperiment::GetPrev(std::int32_t i) const
{
    return i >= 0 && i <= n_ ? uPrev_[static_cast<std::size_t>(i)] : -1;
}

void TExperiment::InitLayers(int& code)
{
    t_ = 0;
    FillPrev(0);
    CalcInitialLayer(code);
}

void TExperiment::NextLayer(int& code)
{
    // The layers change places instead of being copied: the new layer is written over
    // the one before the previous, and CalcNewLayer gives every node it does not compute
    // the previous layer's value.
    std::swap(uPrev_, uCur_);
    CalcNewLayer(code);
    t_ = t_ + dt_;
    if (uCur_.size() >= threadedFromNodes_)
        lastLayerEnd_ = std::chrono::steady_clock::now(); // only a layer that may be split asks
}

void TExperiment::FillPrev(double v)
{
    std::fill(uPrev_.begin(), uPrev_.end(), v);
}

void TExperiment::CalcInitialLayer(int& code)
{
    code = 0;
    EvalGridInBatches(BoundSlot(SlotId::fi, 0), Grid(), 0, uCur_.size(), [&](std::size_t i, double value, int nodeCode) {
        uCur_[i] = value;
        KeepFirstCode(code, nodeCode);
    });
}

void TExperiment::CalcNewLayer(int& code)
{
    failingNode_.reset();
    stepFailure_.reset();
    if (sigma_ > 0 && uCur_.size() > 2) {
        code = NewWeightedLayer();
        return;
    }
    // What the step does not compute keeps the previous layer: the ends until they are
    // computed (an end of no known kind never is), and the interior from
    // interiorKeptFrom_ on, which the interior's road moves on as it computes.
    const std::size_t last = uCur_.size() - 1;
    uCur_[0] = uPrev_[0];
    uCur_[last] = uPrev_[last];
    interiorKeptFrom_ = 1;
    try {
        const double time = Finite(t_ + dt_);
        code = NewInterior(time);
        KeepFirstCode(code, NewEnd(LeftEnd(), time));
        KeepFirstCode(code, NewEnd(RightEnd(), time));
    } catch (const std::exception& e) {
        // From the scheme's own arithmetic or from inside an evaluation alike.
        const auto from = static_cast<std::ptrdiff_t>(std::min(interiorKeptFrom_, last));
        std::copy(uPrev_.begin() + from, uPrev_.end() - 1, uCur_.begin() + from);
        code = kStepFailed;
        const bool arithmetic = dynamic_cast<const ArithmeticError*>(&e) != nullptr;
        stepFailure_ = StepFailure{e.what(), failingNode_, arithmetic};
    }
}

int TExperiment::NewInterior(double time)
{
    if (uCur_.size() < 3)
        return 0; // no interior node
    FunctionSlot& f = BoundSlot(SlotId::f, time);
    const InteriorCoefficients k = MakeInteriorCoefficients(aa_, h_, dt_, b_);
    const int threads = InteriorThreads();
    if (threads > 1)
        return NewInteriorOnThreads(threads, time, k);
    // The interior nodes are 1 .. n - 1.
    const InteriorRun run = NewInteriorNodes(f, 1, uCur_.size() - 1, k);
    interiorKeptFrom_ = run.failedAt;
    if (run.failure) {
        f.NoteLastNode(Grid().X(run.failedAt)); // not the end of its batch
        failingNode_ = run.failedAt;
        std::rethrow_exception(run.failure);
    }
    return run.code;
}

TExperiment::InteriorRun TExperiment::NewInteriorNodes(FunctionSlot& f, std::size_t first, std::size_t end,
                                                       const InteriorCoefficients& k)
{
    // A batch of sources, then the batch of nodes; a node that fails, on either, ends
    // the run, the nodes from it on to be given their previous values.
    InteriorRun run;
    std::array<double, kNodeBatch> sources;
    std::array<int, kNodeBatch> codes;
    try {
        for (std::size_t from = first; from < end; from += kNodeBatch) {
            run.failedAt = from;
            const std::size_t count = std::min(kNodeBatch, end - from);
            std::exception_ptr failure;
            const std::size_t done = f.EvalGrid(Grid(), from, {sources.data(), count}, codes, failure);
            const std::size_t bad = InteriorNodes(uPrev_.data(), uCur_.data(), sources.data(), from, done, k);
            if (run.code == 0)
                run.code = FirstCode({codes.data(), bad - from});
            if (bad < from + done) {
                run.failedAt = bad;
                RaiseNotFinite(uCur_[bad]);
            }
            if (failure) {
                run.failedAt = from + done;
                std::rethrow_exception(failure);
            }
        }
        run.failedAt = end;
    } catch (...) {
        run.failure = std::current_exception();
    }
    return run;
}

int TExperiment::InteriorThreads() const
{
    if (uCur_.size() < threadedFromNodes_ || uCur_.size() < 3 || Slot(SlotId::f).textual())
        return 1;
    const bool awake = std::chrono::steady_clock::now() - lastLayerEnd_ < kThreadsSpin;
    const int threads = layerThreads_ > 0 ? layerThreads_ : ThreadsForNodes(uCur_.size(), UsableLayerThreads(), awake);
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), uCur_.size() - 2));
}

int TExperiment::NewInteriorOnThreads(int threads, double time, const InteriorCoefficients& k)
{
    // Each thread takes a run of nodes with a copy of f of its own.
    FunctionSlot& f = SlotAt(SlotId::f);
    if (fCopies_.size() != static_cast<std::size_t>(threads) || fCopiesRevision_ != f.revision()) {
        fCopies_.assign(static_cast<std::size_t>(threads), f);
        fCopiesRevision_ = f.revision();
    }
    for (FunctionSlot& copy : fCopies_)
        BindProblem(copy, SlotId::f, time);
    const std::size_t interior = uCur_.size() - 2;
    runs_.resize(fCopies_.size());
    auto chunk = [&](int c) {
        const auto index = static_cast<std::size_t>(c);
        const std::size_t first = 1 + interior * index / runs_.size();
        const std::size_t end = 1 + interior * (index + 1) / runs_.size();
        runs_[index] = NewInteriorNodes(fCopies_[index], first, end, k);
    };
    ForEachOnThreads(threads, chunk);

    // The first failure in node order stands, and the nodes from it on are left as
    // one thread leaves them: as they were on the previous layer.
    int code = 0;
    for (InteriorRun& run : runs_) {
        if (run.failure) {
            interiorKeptFrom_ = run.failedAt;
            f.NoteLastNode(Grid().X(run.failedAt));
            failingNode_ = run.failedAt;
            std::rethrow_exception(std::exchange(run.failure, nullptr));
        }
        KeepFirstCode(code, run.code);
    }
    interiorKeptFrom_ = uCur_.size() - 1;
    f.NoteLastNode(Grid().X(uCur_.size() - 2));
    return code;
}

int TExperiment::NewEnd(const EndNode& end, double time)
{
    failingNode_ = end.node;
    int code = 0;
    switch (end.type) {
    case kTemperatureGiven:
        uCur_[end.node] = Calc(end.temperature, 0, time, code);
        break;
    case kFluxGiven: {
        const double q = Calc(end.flux, 0, time, code);
        uCur_[end.node] = FluxEnd(uCur_[end.inner], q, h_, end.k);
        break;
    }
    case kHeatExchange: {
        const double q = Calc(end.flux, 0, time, code);
        uCur_[end.node] = ExchangeEnd(uCur_[end.inner], q, end.hc, h_);
        break;
    }
    default:
        break; // an unknown kind leaves the end as it was
    }
    return code;
}

TExperiment::EndNode TExperiment::LeftEnd() const
{
    return {typeLeft_, SlotId::mu, SlotId::Q0, k0_, h0_, 0, 1};
}

TExperiment::EndNode TExperiment::RightEnd() const
{
    const auto n = static_cast<std::size_t>(n_);
    return {typeRight_, SlotId::nu, SlotId::QL, kL_, hL_, n, n - 1};
}

} // namespace teplo
