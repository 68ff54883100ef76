#pragma once
// The operations of a compiled program on values, as Evaluate applies them: every
// operand rounded to 15 significant digits where it is taken, unless marked as taken
// rounded already. Internal to the compiled evaluation.

#include "engine/compiled_rounding.h"
#include "engine/evaluate.h"
#include "engine/operations.h"

#include <cmath>
#include <limits>

namespace teplo::compiled {

inline constexpr double kNotFinite = std::numeric_limits<double>::infinity();

// A finite sum, difference, product or quotient straight away; everything else
// (a power, a division by zero, a result that is not finite) as ApplyOperator has it.
inline int Operate(char op, double a, double b, double& result)
{
    double r = 0;
    switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/': r = b != 0 ? a / b : kNotFinite; break;
    default: r = kNotFinite; break;
    }
    if (std::isfinite(r)) {
        result = r;
        return kEvalOk;
    }
    return ApplyOperator(op, a, b, result);
}

// Operate with the operator known at compile time; kOp 0 takes op at run time.
template <char kOp>
int OperateAs(char op, double a, double b, double& result)
{
    double r = 0;
    if constexpr (kOp == '+')
        r = a + b;
    else if constexpr (kOp == '-')
        r = a - b;
    else if constexpr (kOp == '*')
        r = a * b;
    else if constexpr (kOp == '/')
        r = b != 0 ? a / b : kNotFinite;
    else
        return Operate(op, a, b, result);
    if (std::isfinite(r)) {
        result = r;
        return kEvalOk;
    }
    return ApplyOperator(kOp, a, b, result);
}

// An operator on two values; an operand marked rounded is taken as it stands.
template <char kOp, bool kLeftRounded, bool kRightRounded>
int OperateOn(char op, double a, double b, double& result)
{
    if constexpr (!kLeftRounded && !kRightRounded)
        return OperateAs<kOp>(op, RoundTo15Fast(a), RoundTo15Fast(b), result);  // as Evaluate's call: when
                                                                                // both fail to round, the
                                                                                // same one fails first
    else if constexpr (!kLeftRounded)
        return OperateAs<kOp>(op, RoundTo15Fast(a), b, result);
    else if constexpr (!kRightRounded)
        return OperateAs<kOp>(op, a, RoundTo15Fast(b), result);
    else
        return OperateAs<kOp>(op, a, b, result);
}

// The same on the two values on top of the stack.
template <bool kLeftRounded, bool kRightRounded>
int OperateOnTop(char op, double*& top)
{
    double result = 0;
    const int code = OperateOn<0, kLeftRounded, kRightRounded>(op, top[-2], top[-1], result);
    if (code == kEvalOk) {
        --top;
        top[-1] = result;
    }
    return code;
}

template <bool kRounded>
int FunctionOn(int func, double a, double& result)
{
    return ApplyFunction(func, kRounded ? a : RoundTo15Fast(a), result);
}

template <bool kRounded>
int FunctionOfTop(int func, double* top)
{
    double result = 0;
    const int code = FunctionOn<kRounded>(func, top[-1], result);
    if (code == kEvalOk)
        top[-1] = result;
    return code;
}

}  // namespace teplo::compiled
