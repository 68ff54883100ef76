#pragma once
// The operations of a compiled program over a column of nodes at once, each node with
// its own state, so that a code or a failure at one node leaves the others running.
// Operands are read where they lie: a leaf is a view of its values, a result the column
// its operation wrote. Internal to the compiled evaluation.

#include "engine/column_arithmetic.h"
#include "engine/compiled_operations.h"
#include "engine/compiled_rounding_column.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace teplo::compiled {

// The most nodes evaluated together.
inline constexpr std::size_t kColumnNodes = 256;

enum NodeState : std::uint8_t {
    kRunning,
    kStopped,  // by a code
    kFailed,
    kAlone,  // x itself meets something: the node is evaluated on its own
};

// The nodes evaluated together, with the first of them that failed.
struct Nodes {
    // notRunning: how many of the states given are not kRunning.
    Nodes(std::size_t count, NodeState* state, int* codes, std::size_t notRunning)
        : count(count), state(state), codes(codes), failedAt(count), notRunning(notRunning)
    {
    }

    std::size_t count;
    NodeState* state;
    int* codes;
    std::size_t failedAt;
    std::exception_ptr failure;
    std::size_t notRunning;

    bool AllRunning() const { return notRunning == 0; }
    bool Running(std::size_t j) const { return state[j] == kRunning; }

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
// node whose operand raises fails there. decade: carried from column to column.
inline void RoundColumn(double* column, Nodes& nodes, int& decade)
{
    std::uint32_t left[kColumnNodes];
    const std::size_t leftCount = RoundTo15Column(column, column, nodes.count, left, decade);
    for (std::size_t k = 0; k < leftCount; ++k) {
        const std::size_t j = left[k];
        if (!nodes.Running(j))
            continue;
        try {
            column[j] = RoundTo15Fast(column[j]);
        } catch (...) {
            nodes.Fail(j, std::current_exception());
        }
    }
}

// out = func(operand) at the running nodes. An operand not yet rounded is a result:
// it lies in out and is rounded there.
template <bool kRounded>
void FunctionOnColumn(int func, ColumnOperand operand, double* out, Nodes& nodes, int& decade)
{
    if constexpr (!kRounded)
        RoundColumn(out, nodes, decade);
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = FunctionOn<true>(func, operand.At(j), result);
        if (code == kEvalOk)
            out[j] = result;
        else
            nodes.Stop(j, code);
    });
}

// out = left op right at the running nodes. An operand not yet rounded is a result in a
// column of its own, rounded there, the left first: a node whose both operands raise
// fails on the left one, as Evaluate's does. out is the left operand's column when that
// is a result.
template <bool kLeftRounded, bool kRightRounded>
void OperateOnColumns(char op, ColumnOperand left, ColumnOperand right, double* out, Nodes& nodes, int& decade)
{
    if constexpr (!kLeftRounded)
        RoundColumn(const_cast<double*>(left.data), nodes, decade);
    if constexpr (!kRightRounded)
        RoundColumn(const_cast<double*>(right.data), nodes, decade);
    if (op == '^') {
        nodes.ForRunning([&](std::size_t j) {
            double result = 0;
            const int code = OperateOn<'^', true, true>(op, left.At(j), right.At(j), result);
            if (code == kEvalOk)
                out[j] = result;
            else
                nodes.Stop(j, code);
        });
        return;
    }
    // Every node at once; where a result is not finite, its operands are still in place
    // and the node meets what Evaluate meets there.
    std::uint32_t notFinite[kColumnNodes];
    const std::size_t bad = ArithmeticColumn(op, left, right, out, nodes.count, notFinite);
    for (std::size_t k = 0; k < bad; ++k) {
        const std::size_t j = notFinite[k];
        if (!nodes.Running(j))
            continue;
        try {
            double result = 0;
            const int code = OperateOn<0, true, true>(op, left.At(j), right.At(j), result);
            if (code == kEvalOk)
                out[j] = result;
            else
                nodes.Stop(j, code);
        } catch (...) {
            nodes.Fail(j, std::current_exception());
        }
    }
}

}  // namespace teplo::compiled
