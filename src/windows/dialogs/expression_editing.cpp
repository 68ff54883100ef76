#include "windows/dialogs/expression_editing.h"

#include "base/text_case.h"

#include <algorithm>

namespace teplo {

const std::array<FunctionItem, kFunctionItemCount>& FunctionItems()
{
    // The list box is filled in this order and its index is used to look up the name again, so the
    // order here is the only link between the two.
    static const std::array<FunctionItem, kFunctionItemCount> items{{
        {"синус (sin)", "sin"},
        {"косинус (cos)", "cos"},
        {"тангенс (tg)", "tg"},
        {"катангенс (ctg)", "ctg"},
        {"арктангенс (arctg)", "arctg"},
        {"арккатангенс (arcctg)", "arcctg"},
        {"логарифм натуральный (ln)", "ln"},
        {"логарифм десятичный (lg)", "lg"},
        {"абсолютная величина (abs)", "abs"},
        {"квадратный корень (sqrt)", "sqrt"},
        {"экспонента (exp)", "exp"},
        {"функция \"ИЗЛОМ\" (f1)", "f1"},
        {"функция \"ХОЛМ\" (f2)", "f2"},
        {"функция \"АРЗАМАС\" (f3)", "f3"},
    }};
    return items;
}

EditResult InsertAtCaret(std::string_view text, std::size_t caret, std::string_view inserted)
{
    // The offset must fall between characters, as a cut inside a UTF-8 sequence would split it.
    const std::size_t p = std::min(caret, text.size());
    EditResult result;
    result.text.reserve(text.size() + inserted.size());
    result.text.append(text.substr(0, p)).append(inserted).append(text.substr(p));
    result.caret = p + inserted.size();
    return result;
}

EditResult InsertFunctionCall(std::string_view text, std::size_t caret, std::string_view name)
{
    EditResult result = InsertAtCaret(text, caret, std::string(name) + "()");
    // Steps back over the closing bracket: "sin" put into "x+1" at 2 gives "x+sin()1" with the
    // caret at 6, not 7.
    result.caret -= 1;
    return result;
}

void AppendParamNames(const ParamTable* table, std::vector<std::string>& names)
{
    if (!table)
        return;
    for (int col = 1; col < table->ColCount(); ++col) {
        std::string name = table->Cell(col, 0);
        // Names added by this loop are checked too, so a name repeated within the table is added
        // once.
        if (!ContainsIgnoringCase(names, name))
            names.push_back(std::move(name));
    }
}

}  // namespace teplo
