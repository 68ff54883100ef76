#pragma once
// One user function of an experiment: its compiled program and how it is evaluated.

#include "engine/compiled_expression.h"
#include "engine/containers.h"
#include "engine/param_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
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

// The variable that changes from node to node of a layer, and the one that changes
// from layer to layer.
inline constexpr std::string_view kNodeVariable = "x";
inline constexpr std::string_view kTimeVariable = "t";

// The nodes x_i = i * h, i = 0 .. size - 1, of a layer.
struct NodeGrid {
    double h;
    std::size_t size;
    double X(std::size_t i) const { return static_cast<double>(i) * h; }
};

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
    // MissingParameterError, ArithmeticError). With EvalNodes, the one place a slot
    // is evaluated.
    double EvalAt(double x, int& code);
    // EvalAt at each x of xs in order into values and codes, up to the first node
    // whose evaluation raises: returns its index with its failure, or xs.size(). The
    // compiled road evaluates the nodes together.
    std::size_t EvalNodes(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                          std::exception_ptr& failure);
    // EvalNodes at the nodes first, first + 1, ... of the grid, one per value. The
    // compiled road keeps what does not depend on t per node of the grid.
    std::size_t EvalGrid(const NodeGrid& grid, std::size_t first, std::span<double> values, std::span<int> codes,
                         std::exception_ptr& failure);

    // Makes BindLayer, EvalAt and EvalNodes take the reference road, which the compiled one
    // matches bit for bit, code for code and failure for failure: the program copied,
    // the values put in as the texts of their Real form by SubstituteValues, and the
    // texts evaluated.
    void SetTextual(bool textual)
    {
        textual_ = textual;
        ++revision_;
    }
    bool textual() const { return textual_; }

    const std::string& text() const { return text_; }
    const TMyQueue& postfix() const { return postfix_; }
    const std::vector<std::string>& varNames() const { return varNames_; }
    // The texts bound at the last evaluation, empty before the first.
    std::vector<std::string> varValues() const;

    // Records x as the node evaluated last, as an evaluation there would: for nodes
    // evaluated on copies of the slot.
    void NoteLastNode(double x);
    // Changes whenever the slot is compiled anew or changes road.
    std::uint64_t revision() const { return revision_; }
    // The parts EvalGrid keeps per node of the grid (CompiledExpression::NodeInvariantCount).
    int NodeInvariantCount() const { return compiled_.NodeInvariantCount(); }

private:
    double EvalTextual(int& code);

    TMyQueue postfix_;
    CompiledExpression compiled_;
    TMyQueue work_;
    std::vector<std::string> varNames_;
    std::vector<std::string> varTexts_;  // scratch of the reference road
    std::string text_;
    int nodeIndex_;  // of x in varNames_, -1 without
    bool textual_ = false;
    std::uint64_t revision_ = 0;

    // The bound layer, with x of the last evaluation in its place.
    std::vector<double> bound_;
    const ParamTable* table_ = nullptr;
    char separator_ = 0;
    bool evaluated_ = false;
};

inline constexpr std::size_t kNodeBatch = 512;

// The first of the codes that is not 0, or 0.
int FirstCode(std::span<const int> codes);

// Evaluates the slot at x = xOf(i) for i = 0 .. count - 1, a batch of nodes at a time,
// and calls use(i, value, code) in order of i. A failure raised at node i is raised
// after use has run for the nodes before it, as evaluating node by node would.
template <class XOf, class Use>
void EvalInBatches(FunctionSlot& slot, std::size_t count, XOf&& xOf, Use&& use)
{
    constexpr std::size_t kBatch = kNodeBatch;
    std::array<double, kBatch> xs, values;
    std::array<int, kBatch> codes;
    for (std::size_t from = 0; from < count; from += kBatch) {
        const std::size_t n = std::min(kBatch, count - from);
        for (std::size_t j = 0; j < n; ++j)
            xs[j] = xOf(from + j);
        std::exception_ptr failure;
        const std::size_t done = slot.EvalNodes({xs.data(), n}, values, codes, failure);
        for (std::size_t j = 0; j < done; ++j)
            use(from + j, values[j], codes[j]);
        if (failure)
            std::rethrow_exception(failure);
    }
}

// The same at the nodes first .. first + count - 1 of the grid, calling use(i, value,
// code) with i the node's index in the grid.
template <class Use>
void EvalGridInBatches(FunctionSlot& slot, const NodeGrid& grid, std::size_t first, std::size_t count, Use&& use)
{
    std::array<double, kNodeBatch> values;
    std::array<int, kNodeBatch> codes;
    for (std::size_t from = 0; from < count; from += kNodeBatch) {
        const std::size_t n = std::min(kNodeBatch, count - from);
        std::exception_ptr failure;
        const std::size_t done = slot.EvalGrid(grid, first + from, {values.data(), n}, codes, failure);
        for (std::size_t j = 0; j < done; ++j)
            use(first + from + j, values[j], codes[j]);
        if (failure)
            std::rethrow_exception(failure);
    }
}

}  // namespace teplo
