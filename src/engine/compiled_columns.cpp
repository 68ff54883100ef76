// The nodes of a layer evaluated together, each operation over a column of nodes, and
// the parts kept per node of a grid.

#include "engine/compiled_expression.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace teplo {

using namespace compiled;

namespace {

// x as the node variable's slot holds it, and as an operand takes it, at each node of a
// column; a node where either raises is evaluated alone, so that it meets that where
// the texts do. Returns how many are.
std::size_t NodeValues(std::span<const double> xs, double* value, double* rounded, NodeState* state, int& decade)
{
    const std::size_t count = xs.size();
    std::fill_n(state, count, kRunning);
    // Has room for kColumnNodes indexes, so xs must not be longer than that.
    std::uint32_t left[kColumnNodes];
    const std::size_t leftCount = RoundTo15Column(xs.data(), value, count, left, decade);
    std::size_t alone = 0;
    for (std::size_t k = 0; k < leftCount; ++k) {
        const std::size_t j = left[k];
        try {
            // The nodes the column version left over are rounded singly, where one that raises can
            // be told apart from its neighbours.
            value[j] = RoundTo15Fast(xs[j]);
        } catch (...) {
            state[j] = kAlone;
            ++alone;
        }
    }
    for (std::size_t j = 0; j < count; ++j) {
        // A node already alone has no value to round, and going on would count it twice.
        if (state[j] != kRunning)
            continue;
        // A normal double read back from 15 digits rounds to itself.
        if (std::isnormal(value[j])) {
            rounded[j] = value[j];
            continue;
        }
        // Zeros, subnormals, infinities and NaN come here, where rounding again is not known to
        // change nothing.
        try {
            rounded[j] = RoundTo15Fast(value[j]);
        } catch (...) {
            state[j] = kAlone;
            ++alone;
        }
    }
    return alone;
}

}  // namespace

std::size_t CompiledExpression::EvalNodes(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                          std::exception_ptr& failure)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::EvalNodes before BindLayer");
    if (!program_.usesNodeVar)
        return xs.empty() ? 0 : EvalWithoutNode(xs[0], values.first(xs.size()), codes, failure);
    if (!layerClean_ || asText_ || substitutionFailure_)
        return EvalEachNode(xs, values, codes, failure, [this](double x, int& code) { return Eval(x, code); });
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
    if (!program_.usesNodeVar)
        return EvalWithoutNode(static_cast<double>(first) * h, values, codes, failure);
    const bool kept = !program_.cached.empty() && layerClean_ && !asText_ && !substitutionFailure_;
    if (kept)
        PrepareNodeCache(h, size);
    std::array<double, kColumn> xs;
    for (std::size_t from = 0; from < values.size(); from += kColumn) {
        const std::size_t count = std::min(kColumn, values.size() - from);
        std::size_t done = 0;
        if (kept) {
            done = EvalCachedColumn(h, first + from, values.subspan(from, count), codes.subspan(from, count), failure);
        } else {
            for (std::size_t j = 0; j < count; ++j)
                xs[j] = static_cast<double>(first + from + j) * h;
            done = EvalNodes({xs.data(), count}, values.subspan(from, count), codes.subspan(from, count), failure);
        }
        if (done < count)
            return from + done;
    }
    return values.size();
}

std::size_t CompiledExpression::EvalWithoutNode(double x, std::span<double> values, std::span<int> codes,
                                                std::exception_ptr& failure)
{
    // Every node gives what the first gives.
    if (values.empty())
        return 0;
    try {
        values[0] = Eval(x, codes[0]);
    } catch (...) {
        failure = std::current_exception();
        return 0;
    }
    std::fill(values.begin() + 1, values.end(), values[0]);
    std::fill_n(codes.begin() + 1, values.size() - 1, codes[0]);
    return values.size();
}

// Finds where a pushed slot's numbers already lie and copies none of them. Slots from CachedBase()
// on are kept parts, the node variable's slot is the x column, and any other is one value
// broadcast to every node.
ColumnOperand CompiledExpression::Pushed(const Instr& in, ColumnOperand x, ColumnOperand xRounded,
                                         std::size_t first) const
{
    const bool rounded = in.kind == OpKind::PushRounded;
    const std::uint32_t cachedBase = program_.CachedBase();
    // Each kept part has a row of cache_.size values. With base 10, size 100 and first 20, slot 11
    // starts at 1 * 100 + 20 = 120. FillNodeCache has already rounded those that need it, so
    // rounded is not asked here.
    if (in.slot >= cachedBase)
        return {cache_.values.get() + (in.slot - cachedBase) * cache_.size + first};
    if (program_.usesNodeVar && in.slot == program_.nodeSlot)
        return rounded ? xRounded : x;
    const Slot& s = slots_[in.slot];
    return {rounded ? &s.rounded : &s.value, true};
}

const ColumnOperand* CompiledExpression::RunColumn(const Program& program, ColumnOperand x, ColumnOperand xRounded,
                                                   std::size_t first, Nodes& nodes, double* column0)
{
    // Depth d's results go to column d; the first may be where the caller wants them.
    const auto out = [&](std::size_t depth) { return depth == 0 && column0 ? column0 : Column(depth); };
    std::size_t depth = 0;
    for (const Instr& in : program.code) {
        const char op = static_cast<char>(in.op);
        ColumnOperand* top = operands_.data() + depth;
        switch (in.kind) {
        case OpKind::Push:
        case OpKind::PushRounded: *top = Pushed(in, x, xRounded, first); break;
        case OpKind::Function: FunctionOnColumn<false>(in.op, top[-1], out(depth - 1), nodes, decade_); break;
        case OpKind::FunctionOfLeaf: FunctionOnColumn<true>(in.op, top[-1], out(depth - 1), nodes, decade_); break;
        case OpKind::Operator:
            OperateOnColumns<false, false>(op, top[-2], top[-1], out(depth - 2), nodes, decade_);
            break;
        case OpKind::OperatorLeafLeft:
            OperateOnColumns<true, false>(op, top[-2], top[-1], out(depth - 2), nodes, decade_);
            break;
        case OpKind::OperatorLeafRight:
            OperateOnColumns<false, true>(op, top[-2], top[-1], out(depth - 2), nodes, decade_);
            break;
        case OpKind::OperatorOfLeaves:
            OperateOnColumns<true, true>(op, top[-2], top[-1], out(depth - 2), nodes, decade_);
            break;
        }
        if (in.kind == OpKind::Push || in.kind == OpKind::PushRounded) {
            ++depth;
        } else {
            if (IsOperator(in.kind))
                --depth;  // two values taken, one given
            operands_[depth - 1] = {out(depth - 1)};
        }
    }
    return depth > 0 ? &operands_[depth - 1] : nullptr;
}

std::size_t CompiledExpression::FinishColumn(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                             std::exception_ptr& failure, Nodes& nodes, const ColumnOperand* result)
{
    const std::size_t count = values.size();
    const Program& main = program_.main;
    if (nodes.AllRunning() && !main.shortOfOperands && main.finalDepth == 1) {
        if (result->broadcast)
            std::fill_n(values.begin(), count, result->data[0]);
        else if (result->data != values.data())
            std::copy_n(result->data, count, values.begin());
        return count;
    }
    for (std::size_t j = 0; j < std::min(count, nodes.failedAt); ++j) {
        switch (nodes.state[j]) {
        case kRunning: values[j] = Finish(program_.main, result ? result->At(j) : 0, codes[j]); break;
        case kStopped: values[j] = 0; break;
        case kAlone: try { values[j] = Eval(xs[j], codes[j]);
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
    std::fill_n(codes.begin(), count, kEvalOk);
    std::array<NodeState, kColumn> state;
    std::array<double, kColumn> xValue, xRounded;
    const std::size_t alone = NodeValues(xs, xValue.data(), xRounded.data(), state.data(), decade_);
    Nodes nodes(count, state.data(), codes.data(), alone);
    const ColumnOperand* result = RunColumn(program_.main, {xValue.data()}, {xRounded.data()}, 0, nodes, values.data());
    return FinishColumn(xs, values, codes, failure, nodes, result);
}

void CompiledExpression::PrepareNodeCache(double h, std::size_t size)
{
    // The step is compared by its bits, so even a change between 0.0 and -0.0 starts the cache
    // afresh.
    const std::uint64_t hBits = std::bit_cast<std::uint64_t>(h);
    if (!cache_.stale && hBits == cache_.hBits && size == cache_.size)
        return;
    cache_.stale = false;
    cache_.hBits = hBits;
    cache_.size = size;
    cache_.state.assign(size, NodeCache::kUnknown);
    // unknown and notKept count the nodes in those states; while one is zero, EvalCachedColumn
    // need not search for it.
    cache_.unknown = size;
    cache_.notKept = 0;
    // Left uninitialised: a node's values are written before they are read.
    cache_.values.reset(new double[size * program_.cached.size()]);
    // The cached way does not pass through EvalNodes, so the columns are sized here as well.
    if (columns_.size() < stack_.size() * kColumn)
        columns_.resize(stack_.size() * kColumn);
}

// Computes every kept part at these nodes and then marks each node kept or not. The values of a
// node not marked kept may be unwritten and must not be used.
void CompiledExpression::FillNodeCache(std::size_t first, std::span<const double> xs)
{
    // A node is kept when x and every kept part meet nothing, the parts' values
    // rounding where an operand takes them.
    const std::size_t count = xs.size();
    std::array<NodeState, kColumn> xState, state;
    std::array<double, kColumn> xValue, xRounded;
    std::array<int, kColumn> codes;
    const std::size_t alone = NodeValues(xs, xValue.data(), xRounded.data(), xState.data(), decade_);
    std::array<bool, kColumn> kept;
    std::fill_n(kept.begin(), count, true);
    for (std::size_t r = 0; r < program_.cached.size(); ++r) {
        // Each part starts from the state x left, since the run of the part before may have
        // changed its copy. The codes are scratch and are dropped.
        std::copy_n(xState.begin(), count, state.begin());
        Nodes nodes(count, state.data(), codes.data(), alone);
        const ColumnOperand* result =
            RunColumn(program_.cached[r], {xValue.data()}, {xRounded.data()}, first, nodes, nullptr);
        double* values = cache_.values.get() + r * cache_.size + first;
        const bool rounded = program_.cachedRounded[r] != 0;
        for (std::size_t j = 0; j < count; ++j) {
            // Once false it stays false: a single part that fails at a node is enough to have that
            // node evaluated whole.
            kept[j] = kept[j] && state[j] == kRunning;
            if (!kept[j])
                continue;
            try {
                // Rounded once here, so Pushed can hand the value on as it is.
                values[j] = rounded ? RoundTo15Fast(result->At(j)) : result->At(j);
            } catch (...) {
                kept[j] = false;
            }
        }
    }
    for (std::size_t j = 0; j < count; ++j) {
        NodeCache::State& s = cache_.state[first + j];
        // A node may come here again when a neighbour was unknown, so its old state is taken out
        // of the counts first. From kNotKept to kNotKept notKept changes by -1 + 1 = 0; from
        // kUnknown to kNotKept unknown loses one and notKept gains one.
        cache_.unknown -= s == NodeCache::kUnknown;
        cache_.notKept += (s == NodeCache::kNotKept ? -1 : 0) + (kept[j] ? 0 : 1);
        s = kept[j] ? NodeCache::kKept : NodeCache::kNotKept;
    }
}

std::size_t CompiledExpression::EvalCachedColumn(double h, std::size_t first, std::span<double> values,
                                                 std::span<int> codes, std::exception_ptr& failure)
{
    // x is made only where something reads it: a part to keep, the main program, or a
    // node evaluated whole.
    const std::size_t count = values.size();
    std::array<double, kColumn> xs;
    bool xsMade = false;
    const auto madeXs = [&] {
        if (!xsMade)
            for (std::size_t j = 0; j < count; ++j)
                xs[j] = static_cast<double>(first + j) * h;
        xsMade = true;
        return std::span<const double>(xs.data(), count);
    };
    const NodeCache::State* known = cache_.state.data() + first;
    if (cache_.unknown > 0 && std::memchr(known, NodeCache::kUnknown, count))
        FillNodeCache(first, madeXs());

    // The main program over the kept parts: a node whose parts, or whose x where the
    // program reads it, met something is evaluated whole.
    std::fill_n(codes.begin(), count, kEvalOk);
    std::array<NodeState, kColumn> state;
    std::array<double, kColumn> xValue, xRounded;
    std::size_t notRunning = 0;
    if (program_.mainOverCachedReadsNode)
        notRunning = NodeValues(madeXs(), xValue.data(), xRounded.data(), state.data(), decade_);
    else
        std::fill_n(state.begin(), count, kRunning);
    if (cache_.notKept > 0 && std::memchr(known, NodeCache::kNotKept, count)) {
        for (std::size_t j = 0; j < count; ++j) {
            if (known[j] != NodeCache::kKept && state[j] == kRunning) {
                state[j] = kAlone;
                ++notRunning;
            }
        }
    }
    if (notRunning > 0)
        madeXs();
    Nodes nodes(count, state.data(), codes.data(), notRunning);
    const ColumnOperand* result =
        RunColumn(program_.mainOverCached, {xValue.data()}, {xRounded.data()}, first, nodes, values.data());
    return FinishColumn({xs.data(), count}, values, codes, failure, nodes, result);
}

}  // namespace teplo
