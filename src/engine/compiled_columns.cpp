// The nodes of a layer evaluated together, each operation over a column of nodes, and
// the parts kept per node of a grid.

#include "engine/compiled_expression.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace teplo {

using namespace compiled;

std::size_t CompiledExpression::EvalNodes(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                         std::exception_ptr& failure)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::EvalNodes before BindLayer");
    const auto one = [this](double x, int& code) { return Eval(x, code); };
    if (!program_.usesNodeVar) {
        // Every node gives what the first gives.
        const std::size_t done = EvalEachNode(xs.first(std::min<std::size_t>(xs.size(), 1)), values, codes, failure, one);
        if (done == 0)
            return 0;
        std::fill(values.begin() + 1, values.begin() + static_cast<std::ptrdiff_t>(xs.size()), values[0]);
        std::fill(codes.begin() + 1, codes.begin() + static_cast<std::ptrdiff_t>(xs.size()), codes[0]);
        return xs.size();
    }
    if (!layerClean_ || asText_ || substitutionFailure_)
        return EvalEachNode(xs, values, codes, failure, one);
    if (columns_.size() < stack_.size() * kColumn)
        columns_.resize(stack_.size() * kColumn);
    for (std::size_t from = 0; from < xs.size(); from += kColumn) {
        const std::size_t count = std::min(kColumn, xs.size() - from);
        const std::size_t done =
            EvalColumns(xs.subspan(from, count), values.subspan(from, count), codes.subspan(from, count), failure);
        if (done < count)
            return from + done;
    }
    return xs.size();
}

std::size_t CompiledExpression::EvalGrid(double h, std::size_t size, std::size_t first, std::span<double> values,
                                        std::span<int> codes, std::exception_ptr& failure)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::EvalGrid before BindLayer");
    const bool kept = !program_.cached.empty() && layerClean_ && !asText_ && !substitutionFailure_;
    if (kept)
        PrepareNodeCache(h, size);
    std::array<double, kColumn> xs;
    for (std::size_t from = 0; from < values.size(); from += kColumn) {
        const std::size_t count = std::min(kColumn, values.size() - from);
        for (std::size_t j = 0; j < count; ++j)
            xs[j] = static_cast<double>(first + from + j) * h;
        const std::span<const double> column(xs.data(), count);
        const std::size_t done =
            kept ? EvalCachedColumn(first + from, column, values.subspan(from, count), codes.subspan(from, count), failure)
                 : EvalNodes(column, values.subspan(from, count), codes.subspan(from, count), failure);
        if (done < count)
            return from + done;
    }
    return values.size();
}

namespace {

// x as the node variable's slot holds it, and as an operand takes it; false when
// either raises, which Eval reports where the texts would.
bool CleanNodeValue(double x, double& value, double& rounded)
{
    try {
        value = RoundTo15Fast(x);
        // A normal double read back from 15 digits rounds to itself.
        rounded = std::isnormal(value) ? value : RoundTo15Fast(value);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

const double* CompiledExpression::RunColumn(const Program& program, std::size_t count, const double* xValue,
                                            const double* xRounded, std::size_t first, Nodes& nodes)
{
    const std::uint32_t cachedBase = program_.CachedBase();
    std::size_t depth = 0;
    for (const Instr& in : program.code) {
        const char op = static_cast<char>(in.op);
        switch (in.kind) {
        case OpKind::Push:
        case OpKind::PushRounded: {
            const bool rounded = in.kind == OpKind::PushRounded;
            if (in.slot >= cachedBase) {
                std::copy_n(cache_.values.get() + (in.slot - cachedBase) * cache_.size + first, count, Column(depth));
            } else if (program_.usesNodeVar && in.slot == program_.nodeSlot) {
                std::copy_n(rounded ? xRounded : xValue, count, Column(depth));
            } else {
                std::fill_n(Column(depth), count, rounded ? slots_[in.slot].rounded : slots_[in.slot].value);
            }
            ++depth;
            break;
        }
        case OpKind::Function: FunctionOnColumn<false>(in.op, Column(depth - 1), nodes); break;
        case OpKind::FunctionOfLeaf: FunctionOnColumn<true>(in.op, Column(depth - 1), nodes); break;
        case OpKind::Operator: OperateOnColumns<false, false>(op, Column(depth - 2), Column(depth - 1), nodes); break;
        case OpKind::OperatorLeafLeft: OperateOnColumns<true, false>(op, Column(depth - 2), Column(depth - 1), nodes); break;
        case OpKind::OperatorLeafRight: OperateOnColumns<false, true>(op, Column(depth - 2), Column(depth - 1), nodes); break;
        case OpKind::OperatorOfLeaves: OperateOnColumns<true, true>(op, Column(depth - 2), Column(depth - 1), nodes); break;
        }
        if (IsOperator(in.kind))
            --depth; // two values taken, one given
    }
    return depth > 0 ? Column(depth - 1) : nullptr;
}

std::size_t CompiledExpression::FinishColumn(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                            std::exception_ptr& failure, Nodes& nodes, const double* result)
{
    const std::size_t count = xs.size();
    const Program& main = program_.main;
    if (nodes.AllRunning() && !main.shortOfOperands && main.finalDepth == 1) {
        std::copy_n(result, count, values.begin());
        return count;
    }
    for (std::size_t j = 0; j < std::min(count, nodes.failedAt); ++j) {
        switch (nodes.state[j]) {
        case kRunning: values[j] = Finish(program_.main, result ? result[j] : 0, codes[j]); break;
        case kStopped: values[j] = 0; break;
        case kAlone:
            try {
                values[j] = Eval(xs[j], codes[j]);
            } catch (...) {
                nodes.Fail(j, std::current_exception());
            }
            break;
        case kFailed: break;
        }
    }
    if (nodes.failedAt < count)
        failure = nodes.failure;
    return nodes.failedAt;
}

std::size_t CompiledExpression::EvalColumns(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                           std::exception_ptr& failure)
{
    // Run<true> over every node at once: the layer is clean, so a node whose x is
    // clean meets nothing but its operations.
    const std::size_t count = xs.size();
    std::array<NodeState, kColumn> state;
    std::array<double, kColumn> xValue, xRounded;
    for (std::size_t j = 0; j < count; ++j) {
        codes[j] = kEvalOk;
        state[j] = CleanNodeValue(xs[j], xValue[j], xRounded[j]) ? kRunning : kAlone;
    }
    Nodes nodes(count, state.data(), codes.data());
    const double* result = RunColumn(program_.main, count, xValue.data(), xRounded.data(), 0, nodes);
    return FinishColumn(xs, values, codes, failure, nodes, result);
}

void CompiledExpression::PrepareNodeCache(double h, std::size_t size)
{
    const std::uint64_t hBits = std::bit_cast<std::uint64_t>(h);
    if (!cache_.stale && hBits == cache_.hBits && size == cache_.size)
        return;
    cache_.stale = false;
    cache_.hBits = hBits;
    cache_.size = size;
    cache_.state.assign(size, NodeCache::kUnknown);
    cache_.unknown = size;
    cache_.notKept = 0;
    // Left uninitialised: a node's values are written before they are read.
    cache_.values.reset(new double[size * program_.cached.size()]);
    if (columns_.size() < stack_.size() * kColumn)
        columns_.resize(stack_.size() * kColumn);
}

void CompiledExpression::FillNodeCache(std::size_t first, std::span<const double> xs)
{
    // A node is kept when x and every kept part meet nothing, the parts' values
    // rounding where an operand takes them.
    const std::size_t count = xs.size();
    std::array<NodeState, kColumn> xState, state;
    std::array<double, kColumn> xValue, xRounded;
    std::array<int, kColumn> codes;
    for (std::size_t j = 0; j < count; ++j)
        xState[j] = CleanNodeValue(xs[j], xValue[j], xRounded[j]) ? kRunning : kAlone;
    std::array<bool, kColumn> kept;
    std::fill_n(kept.begin(), count, true);
    for (std::size_t r = 0; r < program_.cached.size(); ++r) {
        std::copy_n(xState.begin(), count, state.begin());
        Nodes nodes(count, state.data(), codes.data());
        const double* result = RunColumn(program_.cached[r], count, xValue.data(), xRounded.data(), first, nodes);
        double* values = cache_.values.get() + r * cache_.size + first;
        const bool rounded = program_.cachedRounded[r] != 0;
        for (std::size_t j = 0; j < count; ++j) {
            kept[j] = kept[j] && state[j] == kRunning;
            if (!kept[j])
                continue;
            try {
                values[j] = rounded ? RoundTo15Fast(result[j]) : result[j];
            } catch (...) {
                kept[j] = false;
            }
        }
    }
    for (std::size_t j = 0; j < count; ++j) {
        NodeCache::State& s = cache_.state[first + j];
        cache_.unknown -= s == NodeCache::kUnknown;
        cache_.notKept += (s == NodeCache::kNotKept ? -1 : 0) + (kept[j] ? 0 : 1);
        s = kept[j] ? NodeCache::kKept : NodeCache::kNotKept;
    }
}

std::size_t CompiledExpression::EvalCachedColumn(std::size_t first, std::span<const double> xs,
                                                std::span<double> values, std::span<int> codes,
                                                std::exception_ptr& failure)
{
    const std::size_t count = xs.size();
    const auto known = cache_.state.begin() + static_cast<std::ptrdiff_t>(first);
    if (cache_.unknown > 0 && std::find(known, known + static_cast<std::ptrdiff_t>(count), NodeCache::kUnknown) !=
                                  known + static_cast<std::ptrdiff_t>(count))
        FillNodeCache(first, xs);

    // The main program over the kept parts: a node whose parts, or whose x where the
    // program reads it, met something is evaluated whole.
    std::array<NodeState, kColumn> state;
    std::array<double, kColumn> xValue, xRounded;
    const bool readsNode = program_.mainOverCachedReadsNode;
    std::fill_n(codes.begin(), count, kEvalOk);
    if (cache_.notKept == 0 && !readsNode) {
        std::fill_n(state.begin(), count, kRunning);
    } else {
        for (std::size_t j = 0; j < count; ++j) {
            const bool clean = cache_.state[first + j] == NodeCache::kKept &&
                               (!readsNode || CleanNodeValue(xs[j], xValue[j], xRounded[j]));
            state[j] = clean ? kRunning : kAlone;
        }
    }
    Nodes nodes(count, state.data(), codes.data());
    const double* result = RunColumn(program_.mainOverCached, count, xValue.data(), xRounded.data(), first, nodes);
    return FinishColumn(xs, values, codes, failure, nodes, result);
}

} // namespace teplo
