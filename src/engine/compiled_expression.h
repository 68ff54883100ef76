#pragma once
// A postfix program translated once into opcodes over value slots (numbers,
// parameters, variables), so that evaluating it needs no texts. An evaluation gives
// the same double, the same code and the same failure, met at the same point, as
// SubstituteValues followed by Evaluate on the texts:
// - a number token is converted as Evaluate converts it; a variable's value goes
//   through its Real form and back, as the substituted text would; every operand an
//   operator or a function takes is rounded to 15 significant digits;
// - a failure (a text that cannot be converted, a parameter missing from the table,
//   a result that is not finite) or a code is raised where the texts would meet it.
// Work is done as rarely as its inputs change: parameter values are read when the
// table changes, the variables of a layer are converted once per layer, and every
// subexpression that does not depend on the node variable is evaluated once per
// layer; what it met is kept and reported at its place in the program. Over a grid
// of nodes, every subexpression that depends on the node variable but not on the
// time is kept per node for as long as nothing else it reads changes.

#include "engine/compiled_columns.h"
#include "engine/compiled_program.h"
#include "engine/containers.h"
#include "engine/param_table.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

class CompiledExpression {
public:
    // The empty program: 0 with code 0, as an empty queue.
    CompiledExpression() = default;

    // Binds the values of the variables, one per name given to Compile (the node
    // variable's entry is not used), and the parameter table. Reads the table again
    // only when it is another table or its revision changed, or the decimal separator
    // changed. What it meets is raised by Eval; it raises only std::invalid_argument
    // for a wrong number of values. Call it again whenever a value or the table may
    // have changed, and after the decimal separator changed.
    void BindLayer(const ParamTable& table, std::span<const double> values);

    // The value at the node variable x with the bound layer. code as Evaluate's.
    // Raises ConversionError, MissingParameterError and ArithmeticError where the
    // textual evaluation would. Requires a BindLayer first.
    double Eval(double x, int& code);

    // Eval at each x of xs in order, as that many calls would give: values[i] and
    // codes[i] for every node before the first whose evaluation raises. Returns that
    // node's index with its failure in `failure`, or xs.size() when none raised.
    // Nodes are evaluated together, each operation over many nodes at once, so that
    // their roundings run side by side. Requires a BindLayer first.
    std::size_t EvalNodes(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                          std::exception_ptr& failure);

    // EvalNodes at the nodes x_i = i * h of a grid of `size` nodes, for i = first ..
    // first + values.size() - 1, as EvalNodes at those x gives. The parts that read x
    // but not the time are kept per node of the grid and evaluated again only after the
    // table, the decimal separator, a bound value other than the time, h or size
    // changed; a node whose kept part met a code or a failure is evaluated whole, so
    // that it meets them where the texts would. Requires a BindLayer first.
    std::size_t EvalGrid(double h, std::size_t size, std::size_t first, std::span<double> values, std::span<int> codes,
                         std::exception_ptr& failure);

    // Subexpressions evaluated once per layer instead of at every node.
    int LayerInvariantCount() const { return static_cast<int>(program_.hoisted.size()); }
    // Subexpressions kept per node of a grid.
    int NodeInvariantCount() const { return static_cast<int>(program_.cached.size()); }

private:
    friend CompiledExpression Compile(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                                      std::string_view nodeVariable, std::string_view timeVariable);
    using Slot = compiled::Slot;
    using Program = compiled::Program;

    // With every slot clean, nothing but the operations can fail, and leaves are taken
    // rounded; otherwise every push is checked where it stands.
    template <bool kClean>
    double Run(const Program& program, int& code);
    // The result of a program whose operations met nothing, top the value on top.
    static double Finish(const Program& program, double top, int& code);
    double Raise(const Slot& slot, int& code) const;
    static void Convert(Slot& slot, const std::string& text);
    static void ConvertValue(Slot& slot, double value);
    // The slot's value as read(), or the failure it raised, and its rounding.
    template <class Read>
    static void Take(Slot& slot, Read read);
    static void Round(Slot& slot);
    bool SlotsClean(std::uint32_t from, std::uint32_t to) const;
    void ConvertNumbers();
    void ReadParams(const ParamTable& table);
    // True when a value changed; steadyChanged when one other than the time did.
    bool BindLayerVars(std::span<const double> values, bool force, bool& steadyChanged);
    bool BindNodeVar(double x);
    void EvaluateHoisted();
    double EvalAsText(double x, int& code) const;

    // The nodes evaluated together, at most kColumn of them.
    static constexpr std::size_t kColumn = compiled::kColumnNodes;
    std::size_t EvalColumns(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                            std::exception_ptr& failure);
    // A program that does not read x: one evaluation, its value and code at every node.
    std::size_t EvalWithoutNode(double x, std::span<double> values, std::span<int> codes, std::exception_ptr& failure);
    double* Column(std::size_t depth) { return columns_.data() + depth * kColumn; }
    // What a push puts on the stack of a column: x as given, a kept part from node
    // `first` of the grid on, or a slot's one value.
    ColumnOperand Pushed(const compiled::Instr& in, ColumnOperand x, ColumnOperand xRounded, std::size_t first) const;
    // The program over the nodes of a column whose states are set: x as the node
    // variable takes it, the kept parts from node `first` of the grid on. Each operation
    // writes the column of its depth, that of depth 0 column0 when given. The result,
    // or null for a program that leaves nothing.
    const ColumnOperand* RunColumn(const Program& program, ColumnOperand x, ColumnOperand xRounded, std::size_t first,
                                   compiled::Nodes& nodes, double* column0);
    // The values and codes of the nodes before the first that failed, each stopped,
    // finished or, alone, evaluated whole at its x; returns that node's index.
    std::size_t FinishColumn(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                             std::exception_ptr& failure, compiled::Nodes& nodes, const ColumnOperand* result);
    void PrepareNodeCache(double h, std::size_t size);
    void FillNodeCache(std::size_t first, std::span<const double> xs);
    // The column of the grid's nodes first .. first + values.size() - 1.
    std::size_t EvalCachedColumn(double h, std::size_t first, std::span<double> values, std::span<int> codes,
                                 std::exception_ptr& failure);

    // The parts kept per node of the grid x_i = i * h, i < size. A copy starts empty:
    // the values are only ever touched for the nodes evaluated, so that copies that
    // each evaluate a part of the grid take memory only for their part.
    struct NodeCache {
        enum State : std::uint8_t { kUnknown, kKept, kNotKept };
        NodeCache() = default;
        NodeCache(const NodeCache&) {}
        NodeCache& operator=(const NodeCache&)
        {
            *this = NodeCache();
            return *this;
        }
        NodeCache(NodeCache&&) = default;
        NodeCache& operator=(NodeCache&&) = default;

        bool stale = true;  // something beside h and size changed
        std::uint64_t hBits = 0;
        std::size_t size = 0;
        std::vector<State> state;
        std::size_t unknown = 0, notKept = 0;  // nodes in those states
        // Part r at node i, [r * size + i], as the main program takes it: rounded or not.
        std::unique_ptr<double[]> values;
    };
    NodeCache cache_;

    compiled::CompiledProgram program_;
    std::vector<Slot> slots_;
    std::vector<double> stack_;
    std::vector<double> columns_;          // stack_.size() columns of kColumn values, made when first needed
    std::vector<ColumnOperand> operands_;  // the stack of a column, stack_.size() deep
    int decade_ = 0;                       // of the values rounded last, for the next column

    // The value texts, for a table whose values change the program's shape.
    std::vector<std::string> paramTexts_;
    bool asText_ = false;
    bool layerClean_ = false;  // every slot but the node variable's

    // What the bound state was made from.
    bool bound_ = false;
    const ParamTable* table_ = nullptr;
    std::uint64_t revision_ = 0;
    char separator_ = 0;
    std::vector<std::uint64_t> layerBits_;
    std::exception_ptr substitutionFailure_;
};

// Calls eval(x, code) at each x of xs in order into values and codes, up to the first
// call that raises: returns its index and its failure, or xs.size().
template <class Eval>
std::size_t EvalEachNode(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                         std::exception_ptr& failure, Eval&& eval)
{
    for (std::size_t i = 0; i < xs.size(); ++i) {
        try {
            values[i] = eval(xs[i], codes[i]);
        } catch (...) {
            failure = std::current_exception();
            return i;
        }
    }
    return xs.size();
}

// The program of a postfix queue whose variables are varNames; nodeVariable names
// the one that Eval takes (when it is not among varNames, Eval's x is not used);
// timeVariable names the one among varNames that changes from layer to layer (empty
// when none does): what does not read it is kept per node.
CompiledExpression Compile(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                           std::string_view nodeVariable, std::string_view timeVariable = {});

}  // namespace teplo
