#include "engine/operations.h"

#include "engine/errors.h"

#include <cmath>

namespace teplo {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

double Finite(double value)
{
    if (std::isnan(value))
        throw ArithmeticError(FailureKind::Undefined);
    if (std::isinf(value))
        throw ArithmeticError(FailureKind::Overflow);
    return value;
}

}  // namespace

double KinkF1(double x)
{
    // Written as a negation so that NaN also yields 0.
    if (!(x > -1 && x < 1))
        return 0;
    return x <= 0 ? x + 1 : 1 - x;
}

double HillF2(double x)
{
    if (!(x > -1 && x < 1))
        return 0;
    // The pieces meet at 0.5 in height: at x = -0.5 both 2 * 0.5 * 0.5 and 1 - 2 * 0.25 give 0.5.
    if (x < -0.5)
        return 2 * (x + 1) * (x + 1);
    if (x <= 0.5)
        return 1 - 2 * x * x;
    return 2 * (x - 1) * (x - 1);
}

double ArzamasF3(double x)
{
    if (!(x > -1 && x < 1))
        return 0;
    // These factors join the pieces: at x = -0.375 the outer one gives 2.4 * 0.625 * 0.625 =
    // 0.9375 and the inner one -1.5625 + 2.5 = 0.9375. The inner piece peaks at 1 for x = -0.3.
    constexpr double a = 100.0 / 9.0, c = 20.0 / 3.0;
    if (x <= -0.375)
        return 2.4 * (x + 1) * (x + 1);
    if (x <= 0)
        return -a * x * x - c * x;
    if (x <= 0.375)
        return a * x * x - c * x;
    return -2.4 * (1 - x) * (1 - x);
}

int ApplyOperator(char op, double a, double b, double& result)
{
    switch (op) {
    case '+': result = a + b; break;
    case '-': result = a - b; break;
    case '*': result = a * b; break;
    case '/':
        if (b == 0)
            return kEvalDivisionByZero;
        result = a / b;
        break;
    case '^':
        // std::pow(0, 0) would return 1, so this case is refused beforehand.
        if (a == 0 && b == 0)
            return kEvalZeroPowerZero;
        result = std::pow(a, b);
        break;
    default: return kEvalMalformed;
    }
    Finite(result);
    return kEvalOk;
}

int ApplyFunction(int funcIndex, double x, double& result)
{
    // Indexes follow FuncNames.
    switch (funcIndex) {
    case 0: result = std::sin(x); break;
    case 1: result = std::cos(x); break;
    case 2: result = std::fabs(x); break;
    case 3:
        if (std::cos(x) == 0)
            return kEvalBadArgument;
        result = std::tan(x);
        break;
    case 4:
        if (std::sin(x) == 0)
            return kEvalBadArgument;
        result = 1 / std::tan(x);
        break;
    case 5: result = std::atan(x); break;
    // Subtracting from half pi keeps the result continuous through 0: x = -1 gives about 2.356,
    // where atan(1 / x) would jump to a negative angle.
    case 6: result = kHalfPi - std::atan(x); break;
    case 7:
        if (std::fabs(x) > 1)
            return kEvalBadArgument;
        result = std::asin(x);
        break;
    case 8:
        if (std::fabs(x) > 1)
            return kEvalBadArgument;
        result = std::acos(x);
        break;
    case 9: result = std::exp(x); break;
    case 10:
        // The negated test refuses NaN along with zero and negative numbers.
        if (!(x > 0))
            return kEvalBadArgument;
        result = std::log(x);
        break;
    case 11:
        if (!(x > 0))
            return kEvalBadArgument;
        result = std::log10(x);
        break;
    case 12:
        if (x < 0)
            return kEvalBadArgument;
        result = std::sqrt(x);
        break;
    case 13: result = KinkF1(x); break;
    case 14: result = HillF2(x); break;
    case 15: result = ArzamasF3(x); break;
    default: return kEvalMalformed;
    }
    Finite(result);
    return kEvalOk;
}

}  // namespace teplo
