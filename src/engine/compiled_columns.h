#pragma once
// The operations of a compiled program over a column of nodes at once, each node with
// its own state, so that a code or a failure at one node leaves the others running.
// Internal to the compiled evaluation.

#include "engine/compiled_operations.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace teplo::compiled {

enum NodeState : std::uint8_t {
    kRunning,
    kStopped, // by a code
    kFailed,
    kAlone,   // x itself meets something: the node is evaluated on its own
};

// The nodes evaluated together, with the first of them that failed.
struct Nodes {
    std::size_t count;
    NodeState* state;
    int* codes;
    std::size_t failedAt;
    std::exception_ptr failure;

    void Fail(std::size_t j, std::exception_ptr e)
    {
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
        state[j] = kStopped;
        codes[j] = code;
    }
};

template <bool kRounded>
void FunctionOnColumn(int func, double* column, Nodes& nodes)
{
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = FunctionOn<kRounded>(func, column[j], result);
        if (code == kEvalOk)
            column[j] = result;
        else
            nodes.Stop(j, code);
    });
}

template <char kOp, bool kLeftRounded, bool kRightRounded>
void OperateOnColumnsAs(char op, double* left, const double* right, Nodes& nodes)
{
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = OperateOn<kOp, kLeftRounded, kRightRounded>(op, left[j], right[j], result);
        if (code == kEvalOk)
            left[j] = result;
        else
            nodes.Stop(j, code);
    });
}

// The arithmetic operators get a loop each; the power is a call anyway.
template <bool kLeftRounded, bool kRightRounded>
void OperateOnColumns(char op, double* left, const double* right, Nodes& nodes)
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
