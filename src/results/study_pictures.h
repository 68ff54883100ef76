#pragma once
// A convergence study as a person reads it: its table as texts (in the window, on the clipboard,
// in the report), what its errors were measured against, and its log-log plot of the errors
// against h (against Δt for «только Δt») with the slopes 1 and 2 beside them.

#include "analysis/convergence_study.h"
#include "results/lab_report.h"
#include "results/series_plot.h"

#include <QString>

namespace teplo {

// Numbers to six significant digits with the separator; no ratio and order in the first row.
TextTable StudyTable(const StudyResult& study, char separator);

// Tab-separated lines, the titles first, for a spreadsheet or a text.
QString TableText(const TextTable& table);

// What the errors are, what the ratio and order are of, T* and the rule.
QString StudyNote(const StudyResult& study, char separator);

SeriesPlot StudyPlot(const StudyResult& study);

}  // namespace teplo
