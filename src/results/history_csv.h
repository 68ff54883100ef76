#pragma once
// The layers a RunHistory keeps as one CSV table, by the rules of the layer CSV: fields parted
// by ';' under a decimal comma and by ',' under a point, every number in the shortest form that
// reads back to the same double. A comment line tells how the layers and nodes were thinned;
// the header is "t" and the x of the kept nodes, then a line per kept layer: its t and u there.

#include "results/run_history.h"

#include <string>

namespace teplo {

// "# слои: 65 из 1000 (каждый 16-й и последний); узлы: 51 из 51 (все)" (UTF-8).
std::string HistoryCsvComment(const RunHistory& history);

// The lines each end with '\n'; a history without layers gives the comment alone.
std::string HistoryCsv(const RunHistory& history, char decimalSeparator);

}  // namespace teplo
