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

} // namespace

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

void TExperiment::CopyCurToPrev()
{
    // A large layer is copied by the threads that compute it, each its own run.
    const int threads = InteriorThreads();
    if (threads == 1 || uCur_.size() < kThreadedCopyNodes) {
        std::copy(uCur_.begin(), uCur_.end(), uPrev_.begin());
        return;
    }
    auto chunk = [&](int c) {
        const std::size_t count = uCur_.size(), index = static_cast<std::size_t>(c);
        const auto first = static_cast<std::ptrdiff_t>(count * index / static_cast<std::size_t>(threads));
        const auto end = static_cast<std::ptrdiff_t>(count * (index + 1) / static_cast<std::size_t>(threads));
        std::copy(uCur_.begin() + first, uCur_.begin() + end, uPrev_.begin() + first);
    };
    ForEachOnThreads(threads, chunk);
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
