#pragma once
// A layer as CSV for spreadsheets and scripts: a comment line with t and the layer number, the
// header "x;u", then one "x;u" line per node. Where the decimal separator is a comma the fields are parted
// by ';', as Russian spreadsheets expect; otherwise by ','. Every number is written in the
// shortest form that reads back to the same double.

#include "results/layer.h"

#include <string>

namespace teplo {

// ';' for the decimal comma, ',' for the point.
char CsvFieldSeparator(char decimalSeparator);

// "# t = 0,1   слой 30" (UTF-8), as the chart's title names a layer but with t in the shortest
// form, then the header and the lines, each ending with '\n'.
std::string LayerCsv(const Layer& layer, char decimalSeparator);

}  // namespace teplo
