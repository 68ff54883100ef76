#pragma once
// The operations of a compiled program over a column of nodes at once, each node with
// its own state, so that a code or a failure at one node leaves the others running.
// Internal to the compiled evaluation.

#include "engine/compiled_operations.h"
#include "engine/compiled_rounding_column.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace teplo::compiled {

// The most nodes evaluated together.
inline constexpr std::size_t kColumnNodes = 256;

enum NodeState : std::uint8_t {
    kRunning,
    kStopped, // by a code
    kFailed,
    kAlone,   // x itself meets something: the node is evaluated on its own
};

// The nodes evaluated together, with the first of them that failed.
struct Nodes {
    Nodes(std::size_t count, NodeState* state, int* codes) : count(count), state(state), codes(codes), failedAt(count)
    {
        for (std::size_t j = 0; j < count; ++j)
            notRunning += state[j] != kRunning;
    }

    std::size_t count;
    NodeState* state;
    int* codes;
    std::size_t failedAt;
    std::exception_ptr failure;
    std::size_t notRunning = 0;

    bool AllRunning() const { return notRunning == 0; }

    void Fail(std::size_t j, std::exception_ptr e)
    {
        notRunning += state[j] == kRunning;
        state[j] = kFailed;
        if (j < failedAt) {
            failedAt = j;
            failure = std::move(e);
        }
    }

    // step(j) at every running node; a node whose step raises fails.
    template <class Step>
    void ForRunning(Step step)
    {
        std::size_t j = 0;
        while (j < count) {
            try {
                for (; j < count; ++j)
                    if (state[j] == kRunning)
                        step(j);
            } catch (...) {
                Fail(j, std::current_exception());
                ++j;
            }
        }
    }

    void Stop(std::size_t j, int code)
    {
        notRunning += state[j] == kRunning;
        state[j] = kStopped;
        codes[j] = code;
    }
};

// Rounds the operands of the running nodes in place as the operation takes them; a
// node whose operand raises fails there.
inline void RoundColumn(double* column, Nodes& nodes)
{
    std::uint32_t left[kColumnNodes];
    const std::size_t leftCount = RoundTo15Column(column, column, nodes.count, left);
    for (std::size_t k = 0; k < leftCount; ++k) {
        const std::size_t j = left[k];
        if (nodes.state[j] != kRunning)
            continue;
        try {
            column[j] = RoundTo15Fast(column[j]);
        } catch (...) {
            nodes.Fail(j, std::current_exception());
        }
    }
}

template <bool kRounded>
void FunctionOnColumn(int func, double* column, Nodes& nodes)
{
    if constexpr (!kRounded)
        RoundColumn(column, nodes);
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = FunctionOn<true>(func, column[j], result);
        if (code == kEvalOk)
            column[j] = result;
        else
            nodes.Stop(j, code);
    });
}

// The operands are rounded a column at a time, the left first: a node whose both
// operands raise fails on the left one, as Evaluate's does.
template <char kOp, bool kLeftRounded, bool kRightRounded>
void OperateOnColumnsAs(char op, double* left, double* right, Nodes& nodes)
{
    if constexpr (!kLeftRounded)
        RoundColumn(left, nodes);
    if constexpr (!kRightRounded)
        RoundColumn(right, nodes);
    if constexpr (kOp != 0) {
        // Every node running and every result finite, as is usual: one plain loop.
        if (nodes.AllRunning()) {
            double results[kColumnNodes];
            bool finite = true;
            for (std::size_t j = 0; j < nodes.count; ++j) {
                double r = 0;
                if constexpr (kOp == '+')
                    r = left[j] + right[j];
                else if constexpr (kOp == '-')
                    r = left[j] - right[j];
                else if constexpr (kOp == '*')
                    r = left[j] * right[j];
                else
                    r = right[j] != 0 ? left[j] / right[j] : kNotFinite;
                results[j] = r;
                finite = finite && std::isfinite(r);
            }
            if (finite) {
                std::copy_n(results, nodes.count, left);
                return;
            }
        }
    }
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = OperateOn<kOp, true, true>(op, left[j], right[j], result);
        if (code == kEvalOk)
            left[j] = result;
        else
            nodes.Stop(j, code);
    });
}

// The arithmetic operators get a loop each; the power is a call anyway.
template <bool kLeftRounded, bool kRightRounded>
void OperateOnColumns(char op, double* left, double* right, Nodes& nodes)
{
    switch (op) {
    case '+': return OperateOnColumnsAs<'+', kLeftRounded, kRightRounded>(op, left, right, nodes);
    case '-': return OperateOnColumnsAs<'-', kLeftRounded, kRightRounded>(op, left, right, nodes);
    case '*': return OperateOnColumnsAs<'*', kLeftRounded, kRightRounded>(op, left, right, nodes);
    case '/': return OperateOnColumnsAs<'/', kLeftRounded, kRightRounded>(op, left, right, nodes);
    default: return OperateOnColumnsAs<0, kLeftRounded, kRightRounded>(op, left, right, nodes);
    }
}

} // namespace teplo::compiled
