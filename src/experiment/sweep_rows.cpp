#include "experiment/sweep_rows.h"

#include <cmath>

namespace teplo {
namespace {

const RowRhsKernel kRowRhs = kRowRhsRoads.Chosen();
const CorrectRowsKernel kCorrectRows = kCorrectRowsRoads.Chosen();

}  // namespace

void scalar::RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count,
                    const WeightedCoefficients& k)
{
    for (std::size_t i = first; i < first + count; ++i) {
        const double second = prev[i - 1] + (prev[i + 1] - 2 * prev[i]);
        cur[i] = prev[i] * k.inverseDt + k.explicitPart * second + cur[i];
    }
}

bool scalar::CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                         double after)
{
    bool finite = true;
    for (std::size_t j = 0; j < count; ++j) {
        row[j] = row[j] - reversed[j] * before - spike[j] * after;
        finite = finite && std::isfinite(row[j]);
    }
    return finite;
}

void RowRhs(const double* prev, double* cur, std::size_t first, std::size_t count, const WeightedCoefficients& k)
{
    kRowRhs(prev, cur, first, count, k);
}

bool CorrectRows(double* row, const double* reversed, const double* spike, std::size_t count, double before,
                 double after)
{
    return kCorrectRows(row, reversed, spike, count, before, after);
}

}  // namespace teplo
