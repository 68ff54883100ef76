#include "experiment/function_slot.h"

#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/postfix.h"

namespace teplo {

FunctionSlot::FunctionSlot(std::vector<std::string> varNames) : varNames_(std::move(varNames)) {}

std::string FunctionSlot::Compile(std::string_view source, ParamTable& params)
{
    std::string text = RemoveSpaces(std::string(source));
    if (text.empty())
        return std::string(kFuncNotGiven);
    if (!CheckBrackets(text))
        return std::string(kFuncBadBrackets);
    if (!CheckSyntax(text))
        return std::string(kFuncBadSyntax);

    TMyQueue tokens = Tokenize(text);
    std::string display = DisplayText(tokens, " ");
    TMyQueue postfix = ToPostfix(tokens);
    const std::string badName = FirstBadName(postfix);
    if (!badName.empty())
        return std::string(kFuncBadName) + badName;

    postfix_ = std::move(postfix);
    text_ = std::move(display);
    if (AddParams(postfix_, params, varNames_) < 2)
        return {};
    return CheckParamValues(params) ? std::string() : std::string(kFuncBadParamValues);
}

double FunctionSlot::Eval(std::span<const double> values, const ParamTable& params, int& code)
{
    varValues_.clear();
    for (double v : values)
        varValues_.push_back(RealForm(v));
    work_.Clear();
    for (const std::string& token : postfix_)
        work_.Put(token);
    SubstituteValues(params, work_, varNames_, varValues_);
    code = 0;
    return Evaluate(work_, code);
}

} // namespace teplo
