#include "engine/compiled_expression.h"

#include "engine/compiled_columns.h"
#include "engine/compiled_translator.h"
#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace teplo {

using namespace compiled;

// The storage is sized here from the translated program, so that binding and running index it
// without growing it. The stack needs stackDepth places because the hoisted programs and the main
// one use it in turn, each from its bottom.
CompiledExpression Compile(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                           std::string_view nodeVariable, std::string_view timeVariable)
{
    CompiledExpression c;
    c.program_ = compiled::Translate(postfix, varNames, nodeVariable, timeVariable);
    const compiled::CompiledProgram& p = c.program_;
    c.slots_.resize(p.SlotCount());
    c.stack_.resize(p.stackDepth);
    c.paramTexts_.resize(p.paramNames.size());
    c.operands_.resize(p.stackDepth);
    c.layerBits_.resize(p.layerVarIndex.size());
    return c;
}

void CompiledExpression::BindLayer(const ParamTable& table, std::span<const double> values)
{
    if (values.size() != program_.varCount)
        throw std::invalid_argument("BindLayer: one value per variable name is required");
    const char separator = DecimalSeparator();
    const bool separatorChanged = !bound_ || separator != separator_;
    separator_ = separator;
    bool changed = false;
    if (separatorChanged) {
        ConvertNumbers();
        changed = true;
    }
    if (separatorChanged || &table != table_ || table.Revision() != revision_) {
        ReadParams(table);
        changed = true;
    }
    bool steadyChanged = changed;
    changed = BindLayerVars(values, separatorChanged, steadyChanged) || changed;
    if (steadyChanged)
        cache_.stale = true;
    bound_ = true;
    if (changed && !asText_ && !substitutionFailure_) {
        EvaluateHoisted();
        layerClean_ = SlotsClean(0, program_.nodeSlot) &&
                      SlotsClean(program_.hoistedBase, static_cast<std::uint32_t>(slots_.size()));
    }
}

// The stored substitution failure comes before anything else, even for a program whose text form
// would be used.
double CompiledExpression::Eval(double x, int& code)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::Eval before BindLayer");
    if (substitutionFailure_)
        std::rethrow_exception(substitutionFailure_);
    if (asText_)
        return EvalAsText(x, code);
    const bool nodeClean = !program_.usesNodeVar || BindNodeVar(x);
    const bool clean = layerClean_ && nodeClean;
    return clean ? Run<true>(program_.main, code) : Run<false>(program_.main, code);
}

bool CompiledExpression::BindNodeVar(double x)
{
    // Real form and back, which is what RoundTo15 does.
    Slot& s = slots_[program_.nodeSlot];
    try {
        s.value = RoundTo15Fast(x);
        if (s.failure)
            s.failure = nullptr;
    } catch (...) {
        // The value keeps what an earlier x left there; Ready is false while the failure is set,
        // so it is not read.
        s.failure = std::current_exception();
    }
    if (s.Ready() && std::isnormal(s.value)) {
        // A normal double read back from 15 digits rounds to itself: it lies within
        // 2^-53 of those digits, far inside half a unit of their last digit.
        s.rounded = s.value;
        s.roundable = true;
    } else {
        // Zero, subnormal and non-finite values come here, as does a failed slot, which Round
        // leaves not roundable.
        Round(s);
    }
    return s.Clean();
}

template <bool kClean>
double CompiledExpression::Run(const Program& program, int& code)
{
    code = kEvalOk;
    double* top = stack_.data();  // one past the top value
    for (const Instr& in : program.code) {
        const char op = static_cast<char>(in.op);
        switch (in.kind) {
        case OpKind::Push:
        case OpKind::PushRounded: {
            const Slot& s = slots_[in.slot];
            if constexpr (kClean) {
                *top++ = in.kind == OpKind::PushRounded ? s.rounded : s.value;
            } else {
                if (!s.Ready())
                    return Raise(s, code);
                *top++ = s.value;
            }
            break;
        }
        case OpKind::Function: code = FunctionOfTop<false>(in.op, top); break;
        case OpKind::FunctionOfLeaf: code = FunctionOfTop<kClean>(in.op, top); break;
        case OpKind::Operator: code = OperateOnTop<false, false>(op, top); break;
        case OpKind::OperatorLeafLeft: code = OperateOnTop<kClean, false>(op, top); break;
        case OpKind::OperatorLeafRight: code = OperateOnTop<false, kClean>(op, top); break;
        case OpKind::OperatorOfLeaves: code = OperateOnTop<kClean, kClean>(op, top); break;
        }
        if (code != kEvalOk)
            return 0;
    }
    return Finish(program, program.finalDepth > 0 ? top[-1] : 0, code);
}

double CompiledExpression::Finish(const Program& program, double top, int& code)
{
    if (program.shortOfOperands) {
        code = kEvalMalformed;
        return 0;
    }
    if (program.finalDepth == 0)
        return 0;
    if (program.finalDepth > 1)
        code = kEvalMalformed;  // Evaluate returns the top value all the same
    return top;
}

double CompiledExpression::Raise(const Slot& slot, int& code) const
{
    if (slot.failure)
        std::rethrow_exception(slot.failure);
    code = slot.code;
    return 0;
}

void CompiledExpression::Convert(Slot& slot, const std::string& text)
{
    Take(slot, [&text] { return TokenToDouble(text); });
}

void CompiledExpression::ConvertValue(Slot& slot, double value)
{
    // What reading back its Real form gives, without the text: RoundTo15 is that.
    Take(slot, [value] { return RoundTo15Fast(value); });
}

// The failure is cleared only after read succeeds, and Round comes last because it depends on
// whether the slot is ready.
template <class Read>
void CompiledExpression::Take(Slot& slot, Read read)
{
    slot.code = kEvalOk;
    try {
        slot.value = read();
        slot.failure = nullptr;
    } catch (...) {
        slot.failure = std::current_exception();
    }
    Round(slot);
}

void CompiledExpression::Round(Slot& slot)
{
    slot.roundable = false;
    if (!slot.Ready())
        return;
    try {
        slot.rounded = RoundTo15Fast(slot.value);
        slot.roundable = true;
    } catch (...) {
        // Raised where an operation takes the value, which only Run<false> does.
    }
}

// Checks the half-open range from..to; an empty range counts as clean.
bool CompiledExpression::SlotsClean(std::uint32_t from, std::uint32_t to) const
{
    return std::all_of(slots_.begin() + from, slots_.begin() + to, [](const Slot& s) { return s.Clean(); });
}

void CompiledExpression::ConvertNumbers()
{
    for (std::size_t i = 0; i < program_.numberTexts.size(); ++i)
        Convert(slots_[i], program_.numberTexts[i]);
}

void CompiledExpression::ReadParams(const ParamTable& table)
{
    table_ = &table;
    revision_ = table.Revision();
    substitutionFailure_ = nullptr;
    asText_ = false;
    // One substitution over all the names finds the value texts, or the failure of the
    // first name that has none, which is the one the evaluation then raises.
    TMyQueue names;
    for (const std::string& name : program_.paramNames)
        names.Put(name);
    // On failure the parameter slots and texts stay as they were, and substitutionFailure_ keeps
    // Eval from using them.
    try {
        SubstituteValues(table, names, {}, {});
    } catch (...) {
        substitutionFailure_ = std::current_exception();
        return;
    }
    for (std::size_t i = 0; i < program_.paramNames.size(); ++i) {
        paramTexts_[i] = names.Get();
        // A value that is an operator, a function or a bracket changes what the
        // program is; only the texts tell what it then does.
        if (TokenKind(paramTexts_[i]) != kOperand)
            asText_ = true;
        Convert(slots_[program_.paramBase + i], paramTexts_[i]);
    }
}

// Values are compared by their bits: 0.0 and -0.0 count as different, while a NaN with unchanged
// bits counts as the same, which a comparison with == would get wrong both ways.
bool CompiledExpression::BindLayerVars(std::span<const double> values, bool force, bool& steadyChanged)
{
    bool changed = false;
    for (std::size_t i = 0; i < program_.layerVarIndex.size(); ++i) {
        const double v = values[static_cast<std::size_t>(program_.layerVarIndex[i])];
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        if (!force && bits == layerBits_[i])
            continue;
        layerBits_[i] = bits;
        ConvertValue(slots_[program_.layerBase + i], v);
        changed = true;
        // With no time variable timeLayerVar is -1, which no index equals, so any change counts as
        // steady.
        steadyChanged = steadyChanged || static_cast<int>(i) != program_.timeLayerVar;
    }
    return changed;
}

// Runs every hoisted part again after any change, even of the time alone. A code or failure stays
// in the part's slot for the push that reads it.
void CompiledExpression::EvaluateHoisted()
{
    const bool leavesClean = SlotsClean(0, program_.nodeSlot);
    for (std::size_t i = 0; i < program_.hoisted.size(); ++i) {
        Slot& s = slots_[program_.hoistedBase + i];
        try {
            s.value = leavesClean ? Run<true>(program_.hoisted[i], s.code) : Run<false>(program_.hoisted[i], s.code);
            s.failure = nullptr;
        } catch (...) {
            s.code = kEvalOk;
            s.failure = std::current_exception();
        }
        Round(s);
    }
}

// Layer values are recovered exactly from their stored bits and written with the bound separator.
double CompiledExpression::EvalAsText(double x, int& code) const
{
    TMyQueue work;
    for (const Token& t : program_.tokens) {
        switch (t.source) {
        case Source::Param: work.Put(paramTexts_[t.index]); break;
        case Source::LayerVar: work.Put(RealForm(std::bit_cast<double>(layerBits_[t.index]), separator_)); break;
        case Source::NodeVar: work.Put(RealForm(x, separator_)); break;
        default: work.Put(t.text); break;
        }
    }
    return Evaluate(work, code);
}

}  // namespace teplo
