#include "engine/column_arithmetic.h"

#include "engine/column_arithmetic_loops.h"

#include <cmath>

namespace teplo {

namespace {

template <char kOp>
double Apply(double a, double b)
{
    if constexpr (kOp == '+')
        return a + b;
    else if constexpr (kOp == '-')
        return a - b;
    else if constexpr (kOp == '*')
        return a * b;
    else
        return a / b;  // a zero divisor gives an infinity or a NaN, which is not finite
}

template <char kOp, bool kA, bool kB>
struct ScalarLoop {
    static std::size_t Run(const double* a, const double* b, double* out, std::size_t count, std::uint32_t* notFinite)
    {
        std::size_t bad = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const double r = Apply<kOp>(a[kA ? 0 : j], b[kB ? 0 : j]);
            if (std::isfinite(r))
                out[j] = r;
            else
                notFinite[bad++] = static_cast<std::uint32_t>(j);
        }
        return bad;
    }
};

const ArithmeticColumnKernel kChosen = kArithmeticColumnRoads.Chosen();

}  // namespace

std::size_t scalar::ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                                     std::uint32_t* notFinite)
{
    return column_arithmetic_detail::RunLoop<ScalarLoop>(op, a, b, out, count, notFinite);
}

std::size_t ArithmeticColumn(char op, ColumnOperand a, ColumnOperand b, double* out, std::size_t count,
                             std::uint32_t* notFinite)
{
    return kChosen(op, a, b, out, count, notFinite);
}

}  // namespace teplo
