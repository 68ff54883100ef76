#pragma once
// A convergence study as a person reads it: what it was computed from, its table as texts (in the
// window, on the clipboard, in the report), what its errors were measured against, and its
// log-log plot of the errors against h (against Δt for «только Δt») with the slopes 1 and 2
// beside them, under a title of what it was computed from.

#include "analysis/convergence_study.h"
#include "engine/numbers.h"
#include "results/lab_report.h"
#include "results/series_plot.h"

#include <QString>

namespace teplo {

// Numbers to six significant digits with the separator; no ratio and order in the first row.
// Richardson's columns are titled as estimates, the order as the order in what the rule refines.
TextTable StudyTable(const StudyResult& study, char separator);

// Tab-separated lines, the titles first, for a spreadsheet or a text.
QString TableText(const TextTable& table);

// "Вычислено для: " and StudyInputsLine.
QString StudyInputs(const StudyResult& study, char separator);

// What it was computed from, what the errors are (and what Richardson's estimates understate),
// the norm, what the ratio and order are of.
QString StudyNote(const StudyResult& study, char separator);

// With "Нет уровней." for a study without rows, and says so when every level's error is 0, which a
// logarithmic axis cannot show.
SeriesPlot StudyPlot(const StudyResult& study, char separator = DecimalSeparator());

}  // namespace teplo
