#include "experiment/function_slot.h"

#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/postfix.h"

#include <algorithm>
#include <cstring>

namespace teplo {

FunctionSlot::FunctionSlot(std::vector<std::string> varNames)
    : varNames_(std::move(varNames)), nodeIndex_(IndexInList(kNodeVariable, varNames_)), bound_(varNames_.size())
{
}

std::string FunctionSlot::Compile(std::string_view source, ParamTable& params)
{
    if (ExpressionTooLong(source))
        return std::string(kExpressionTooLong);
    std::string text = RemoveSpaces(std::string(source));
    if (text.empty())
        return std::string(kFuncNotGiven);
    if (!CheckBrackets(text))
        return std::string(kFuncBadBrackets);
    if (!CheckSyntax(text))
        return std::string(kFuncBadSyntax);

    // Results stay in locals until the last check of the text has passed, so an early return
    // leaves the previous program, its text and the revision untouched.
    TMyQueue tokens = Tokenize(text);
    std::string display = DisplayText(tokens, " ");
    TMyQueue postfix = ToPostfix(tokens);
    const std::string badName = FirstBadName(postfix);
    if (!badName.empty())
        return std::string(kFuncBadName) + badName;

    postfix_ = std::move(postfix);
    compiled_ = teplo::Compile(postfix_, varNames_, kNodeVariable, kTimeVariable);
    ++revision_;
    text_ = std::move(display);
    if (AddParams(postfix_, params, varNames_) < 2)
        return {};
    // The new program is already in place here, so a message about parameter values does not undo
    // the compilation.
    return CheckParamValues(params) ? std::string() : std::string(kFuncBadParamValues);
}

void FunctionSlot::BindLayer(std::span<const double> values, const ParamTable& params)
{
    // The values must follow the order of varNames_, since NoteLastNode writes x by its index
    // there.
    bound_.assign(values.begin(), values.end());
    table_ = &params;
    separator_ = DecimalSeparator();
    if (!textual_)
        compiled_.BindLayer(params, values);
}

double FunctionSlot::EvalAt(double x, int& code)
{
    NoteLastNode(x);
    if (textual_)
        return EvalTextual(code);
    return compiled_.Eval(x, code);
}

std::size_t FunctionSlot::EvalNodes(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                    std::exception_ptr& failure)
{
    if (textual_)
        return EvalEachNode(xs, values, codes, failure, [this](double x, int& code) { return EvalAt(x, code); });
    const std::size_t done = compiled_.EvalNodes(xs, values, codes, failure);
    if (!xs.empty())
        NoteLastNode(xs[std::min(done, xs.size() - 1)]);
    return done;
}

std::size_t FunctionSlot::EvalGrid(const NodeGrid& grid, std::size_t first, std::span<double> values,
                                   std::span<int> codes, std::exception_ptr& failure)
{
    if (textual_) {
        std::vector<double> xs(values.size());
        for (std::size_t j = 0; j < xs.size(); ++j)
            xs[j] = grid.X(first + j);
        return EvalNodes(xs, values, codes, failure);
    }
    const std::size_t done = compiled_.EvalGrid(grid.h, grid.size, first, values, codes, failure);
    if (!values.empty())
        NoteLastNode(grid.X(first + std::min(done, values.size() - 1)));
    return done;
}

void FunctionSlot::NoteLastNode(double x)
{
    if (nodeIndex_ >= 0)
        bound_[static_cast<std::size_t>(nodeIndex_)] = x;
    evaluated_ = true;
}

double FunctionSlot::EvalTextual(int& code)
{
    separator_ = DecimalSeparator();
    varTexts_.clear();
    for (double v : bound_)
        varTexts_.push_back(RealForm(v, separator_));
    // Substitution works on a copy, so postfix_ keeps its names for the next node.
    work_.Clear();
    for (const std::string& token : postfix_)
        work_.Put(token);
    SubstituteValues(*table_, work_, varNames_, varTexts_);
    code = 0;
    return Evaluate(work_, code);
}

int FirstCode(std::span<const int> codes)
{
    // Codes are nearly always all 0: compared a block at a time.
    static constexpr int kZeros[256] = {};
    constexpr std::size_t kBlock = std::size(kZeros);
    for (std::size_t from = 0; from < codes.size(); from += kBlock) {
        // The last block may be shorter: 600 codes are compared as 256, 256 and 88.
        const std::size_t count = std::min(kBlock, codes.size() - from);
        if (std::memcmp(codes.data() + from, kZeros, count * sizeof(int)) == 0)
            continue;
        // No end test is needed, because the comparison has just shown that this block holds a
        // nonzero code.
        for (std::size_t j = from;; ++j)
            if (codes[j] != 0)
                return codes[j];
    }
    return 0;
}

std::vector<std::string> FunctionSlot::varValues() const
{
    std::vector<std::string> texts;
    if (evaluated_)
        for (double v : bound_)
            texts.push_back(RealForm(v, separator_));
    return texts;
}

}  // namespace teplo
