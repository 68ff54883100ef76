#pragma once
// What the lab report states of an experiment, as texts: the entries as the window shows them,
// the values of the function parameters, and the values the problem statement is filled with.
// Standard library only.

#include "statement/statement_filler.h"

#include <string>
#include <vector>

namespace teplo {

class EntryBoxes;
class ParamTable;
class TExperiment;

struct ReportRow {
    std::string name;
    std::string value;
};

// The kind's item text, "Температура", "Тепловой поток" or "Теплообмен"; "не выбрано" else.
std::string KindName(int kind);

// Said after a function or coefficient the chosen kinds do not use.
inline constexpr char kUnusedMark[] = " (не используется)";

inline constexpr char kExactEntry[] = "Точное решение U(x,t)";

// L, a², b, f and u(x,0) (and U(x,t) when given), each end's kind with its functions and
// coefficients (those its kind does not use marked so), n, Δt or T, m and their Δt (by the
// time-step mode), h and r, the scheme with its weight and threshold r* (and whether an unstable
// run is allowed, and the schemes compared beside it); functions by their display texts (cut to kMostReportText),
// numbers in the Real form with the program's separator, r with five decimals as the window shows it, but with the
// program's separator like the rest.
std::vector<ReportRow> ExperimentEntries(const TExperiment& experiment, const EntryBoxes& boxes);

// Each named parameter of the table with its value, in the table's order, both cut to
// kMostReportName.
std::vector<ReportRow> ParameterRows(const ParamTable& params);

// The values the statement is filled with: the model's numbers and functions, the boxes'
// texts as they stand, as the statement panel takes them.
StatementValues StatementValuesOf(const TExperiment& experiment, const EntryBoxes& boxes);

}  // namespace teplo
