#pragma once
// One user function of an experiment: its compiled program and how it is evaluated.

#include "engine/compiled_expression.h"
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

// The variable that changes from node to node of a layer.
inline constexpr std::string_view kNodeVariable = "x";

class FunctionSlot {
public:
    explicit FunctionSlot(std::vector<std::string> varNames);

    // Checks and translates the text; registers its new parameters in the table.
    // Returns the message of the first check that fails, empty on success. A text
    // that fails a check of its own leaves the slot as it was; one whose only fault
    // lies in the table's values is compiled all the same.
    std::string Compile(std::string_view source, ParamTable& params);

    // Binds `values` to varNames() in order (the entry of x is not used) and the table,
    // which must outlive the EvalAt calls that follow. Raises nothing.
    void BindLayer(std::span<const double> values, const ParamTable& params);
    // The value at x (a slot without x ignores it) with the layer bound last, which is
    // required. code: 0 or the evaluation's code. Raises what the engine raises (ConversionError,
    // MissingParameterError, ArithmeticError). The one place a slot is evaluated.
    double EvalAt(double x, int& code);
    // True when one evaluation stands for every node of the bound layer: the program
    // does not read x and the compiled road is taken (the textual one evaluates every
    // node, as the reference must).
    bool SameAtEveryNode() const { return !textual_ && !compiled_.UsesNodeVariable(); }

    // Makes BindLayer and EvalAt take the reference road, which the compiled one
    // matches bit for bit, code for code and failure for failure: the program copied,
    // the values put in as the texts of their Real form by SubstituteValues, and the
    // texts evaluated.
    void SetTextual(bool textual) { textual_ = textual; }
    bool textual() const { return textual_; }

    const std::string& text() const { return text_; }
    const TMyQueue& postfix() const { return postfix_; }
    const std::vector<std::string>& varNames() const { return varNames_; }
    // The texts bound at the last evaluation, empty before the first.
    std::vector<std::string> varValues() const;

private:
    double EvalTextual(int& code);

    TMyQueue postfix_;
    CompiledExpression compiled_;
    TMyQueue work_;
    std::vector<std::string> varNames_;
    std::vector<std::string> varTexts_; // scratch of the reference road
    std::string text_;
    int nodeIndex_;                     // of x in varNames_, -1 without
    bool textual_ = false;

    // The bound layer, with x of the last evaluation in its place.
    std::vector<double> bound_;
    const ParamTable* table_ = nullptr;
    char separator_ = 0;
    bool evaluated_ = false;
};

} // namespace teplo
