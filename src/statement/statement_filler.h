#pragma once
// Filling the problem statement with the values of the active experiment: the
// statement has fixed lines for the rod, the coefficients, the functions and the
// boundary condition of each kind at each end; the blocks of the kinds not chosen
// are blanked out with "*".

#include "statement/statement_lines.h"

#include <string>

namespace teplo {

// Everything already written as the statement shows it: numbers in the Real form,
// functions by their display texts, the boxes' texts as they stand (not converted).
struct StatementValues {
    int leftKind = 0;   // selected index of ComboBoxLeft: 0 temperature, 1 heat flux, 2 heat exchange
    int rightKind = 0;  // of ComboBoxRight
    std::string L;
    std::string aa;
    std::string b;
    std::string f;  // display texts of the experiment's slots
    std::string fi;
    std::string mu;
    std::string nu;
    std::string Q0;      // text of cmbQ0
    std::string QL;      // text of cmbQL
    std::string k0;      // text of Editk0
    std::string kL;      // text of EditkL
    std::string h0;      // text of Edith0
    std::string hL;      // text of EdithL
    std::string scheme;  // the sentence of a scheme other than the explicit one; empty: as written
};

// The line after the boundary conditions, which names the explicit scheme.
inline constexpr int kSchemeLine = 30;

inline constexpr char kBlankedLine[] = "*";

// A statement shorter than its fixed lines gets the lines it has filled.
void FillStatement(StatementLines& lines, const StatementValues& values);

}  // namespace teplo
