#pragma once
// One user function of an experiment: its compiled program and how it is evaluated.

#include "engine/containers.h"
#include "engine/param_table.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

inline constexpr std::string_view kFuncNotGiven = "Функция не задана.";
inline constexpr std::string_view kFuncBadBrackets = "Недопустимая расстановка скобок в выражении.";
inline constexpr std::string_view kFuncBadSyntax = "Выражение содержит синаксическую ошибку.";
inline constexpr std::string_view kFuncBadName = "Некорректное задание имени переменной : ";
inline constexpr std::string_view kFuncBadParamValues = "Некорректно заданы значения параметров.";

class FunctionSlot {
public:
    explicit FunctionSlot(std::vector<std::string> varNames);

    // Checks and translates the text; registers its new parameters in the table.
    // Returns the message of the first check that fails, empty on success. A text
    // that fails a check of its own leaves the slot as it was; one whose only fault
    // lies in the table's values is compiled all the same.
    std::string Compile(std::string_view source, ParamTable& params);

    // The value of the program with `values` bound to varNames() in order. code: 0 or
    // the evaluation's code. Raises what the engine raises (ConversionError,
    // MissingParameterError, ArithmeticError). The one place a slot is evaluated.
    double Eval(std::span<const double> values, const ParamTable& params, int& code);

    const std::string& text() const { return text_; }
    const TMyQueue& postfix() const { return postfix_; }
    const std::vector<std::string>& varNames() const { return varNames_; }
    // The texts bound at the last evaluation.
    const std::vector<std::string>& varValues() const { return varValues_; }

private:
    TMyQueue postfix_;
    TMyQueue work_;
    std::vector<std::string> varNames_;
    std::vector<std::string> varValues_;
    std::string text_;
};

} // namespace teplo
