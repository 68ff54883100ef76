#pragma once
// The table of a convergence study as CSV for scripts: a comment line "# Вычислено для: " with what
// it was computed from (StudyInputsLine, with a point), a header
// "level,n,h,dt,layers,err_max,err_l2,ratio,order" (Richardson's estimates named
// "est_err_max,est_err_l2"), then a row per level, every number in the shortest form that reads
// back to the same double, with a point; the first row's ratio and order, and any that is not
// finite, are left empty.

#include "analysis/convergence_study.h"

#include <string>

namespace teplo {

std::string StudyCsv(const StudyResult& result);

}  // namespace teplo
