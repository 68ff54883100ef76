#pragma once
// What the expression dialog inserts into its edit box and where the caret goes, and the
// names it offers, kept free of widgets. Texts are UTF-8; caret positions count bytes.

#include "engine/param_table.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

struct FunctionItem {
    std::string_view caption;  // the text of the list item
    std::string_view name;     // the function name it inserts
};

inline constexpr int kFunctionItemCount = 14;

// The function list of the dialog, in its order.
const std::array<FunctionItem, kFunctionItemCount>& FunctionItems();

struct EditResult {
    std::string text;
    std::size_t caret = 0;
};

// Puts inserted before the caret's byte offset (a caret past the end counts as the end);
// the caret ends up after the inserted text.
EditResult InsertAtCaret(std::string_view text, std::size_t caret, std::string_view inserted);
// Inserts name followed by "()" and leaves the caret between the brackets.
EditResult InsertFunctionCall(std::string_view text, std::size_t caret, std::string_view name);

// Appends to names the row-0 text of every column of the table from column 1 on that names
// does not hold yet, letter case ignored; the placeholder column adds an empty name.
// A null table adds nothing.
void AppendParamNames(const ParamTable* table, std::vector<std::string>& names);

}  // namespace teplo
