#include "analysis/study_csv.h"

#include "analysis/study_basis.h"
#include "engine/numbers.h"

namespace teplo {
namespace {

std::string Number(double value) { return ShortestForm(value, '.'); }

// A missing value gives an empty field, but its comma is still written, so each row keeps nine
// fields.
std::string Optional(const std::optional<double>& value) { return value ? Number(*value) : std::string(); }

}  // namespace

std::string StudyCsv(const StudyResult& result)
{
    std::string text = "# Вычислено для: " + StudyInputsLine(result, '.') + '\n';
    text += result.againstExact ? "level,n,h,dt,layers,err_max,err_l2,ratio,order\n"
                                : "level,n,h,dt,layers,est_err_max,est_err_l2,ratio,order\n";
    for (const StudyRow& row : result.rows)
        text += std::to_string(row.level) + ',' + std::to_string(row.grid.n) + ',' + Number(row.grid.h) + ',' +
                Number(row.grid.dt) + ',' + std::to_string(row.grid.steps) + ',' + Number(row.errMax) + ',' +
                Number(row.errL2) + ',' + Optional(row.ratio) + ',' + Optional(row.order) + '\n';
    return text;
}

}  // namespace teplo
