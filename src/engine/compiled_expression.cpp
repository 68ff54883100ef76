#include "engine/compiled_expression.h"

#include "engine/compiled_rounding.h"
#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/operations.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <unordered_map>

namespace teplo {

namespace {

// Gives each distinct key the next index of its kind, in order of first occurrence.
template <class Key>
class FirstSeen {
public:
    std::uint32_t IndexOf(const Key& key)
    {
        auto [it, added] = index_.try_emplace(key, static_cast<std::uint32_t>(keys_.size()));
        if (added)
            keys_.push_back(key);
        return it->second;
    }
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::unordered_map<Key, std::uint32_t> index_;
    std::vector<Key> keys_;
};

} // namespace

CompiledExpression Compile(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                           std::string_view nodeVariable)
{
    using Source = CompiledExpression::Source;
    using OpKind = CompiledExpression::OpKind;
    CompiledExpression c;
    c.varCount_ = varNames.size();

    // Which text each token becomes, decided as SubstituteValues decides it.
    const int nodeIndex = IndexInList(nodeVariable, varNames);
    FirstSeen<std::string> numbers, params;
    FirstSeen<int> layerVars;
    for (const std::string& t : postfix) {
        const int v = IndexInList(t, varNames);
        const int kind = TokenKind(t);
        CompiledExpression::Token token{t, Source::Other, 0};
        if (v >= 0 && v == nodeIndex) {
            token.source = Source::NodeVar;
            c.usesNodeVar_ = true;
        } else if (v >= 0) {
            token = {t, Source::LayerVar, layerVars.IndexOf(v)};
        } else if (kind == kOperand && IsNotNumber(t)) {
            token = {t, Source::Param, params.IndexOf(t)};
        } else if (kind == kOperand) {
            token = {t, Source::Number, numbers.IndexOf(t)};
        }
        c.tokens_.push_back(std::move(token));
    }
    c.numberTexts_ = numbers.Keys();
    c.paramNames_ = params.Keys();
    c.layerVarIndex_ = layerVars.Keys();
    c.paramBase_ = static_cast<std::uint32_t>(c.numberTexts_.size());
    c.layerBase_ = c.paramBase_ + static_cast<std::uint32_t>(c.paramNames_.size());
    c.nodeSlot_ = c.layerBase_ + static_cast<std::uint32_t>(c.layerVarIndex_.size());
    c.hoistedBase_ = c.nodeSlot_ + (c.usesNodeVar_ ? 1 : 0);
    c.paramTexts_.resize(c.paramNames_.size());
    c.layerVarTexts_.resize(c.layerVarIndex_.size());
    c.layerBits_.resize(c.layerVarIndex_.size());

    // The straight program up to the first operator or function short of operands,
    // with, for each instruction, where its subexpression starts, which instruction
    // takes its value and whether it depends on the node variable.
    std::vector<CompiledExpression::Instr> straight;
    std::vector<std::size_t> start, parent;
    std::vector<char> dependent;
    std::vector<std::size_t> open; // instructions whose values are on the stack
    std::size_t maxDepth = 0;
    for (const CompiledExpression::Token& t : c.tokens_) {
        const int kind = TokenKind(t.text);
        CompiledExpression::Instr in{OpKind::Push, 0, 0};
        std::size_t operands = 0;
        switch (t.source) {
        case Source::Number: in.slot = t.index; break;
        case Source::Param: in.slot = c.paramBase_ + t.index; break;
        case Source::LayerVar: in.slot = c.layerBase_ + t.index; break;
        case Source::NodeVar: in.slot = c.nodeSlot_; break;
        case Source::Other:
            if (kind == kOperator) {
                in = {OpKind::Operator, static_cast<std::uint8_t>(t.text[0]), 0};
                operands = 2;
            } else if (kind == kFunction) {
                in = {OpKind::Function, static_cast<std::uint8_t>(FunctionIndex(t.text)), 0};
                operands = 1;
            } else {
                continue; // brackets: Evaluate skips them
            }
            break;
        }
        if (open.size() < operands) {
            c.main_.shortOfOperands = true;
            break;
        }
        const std::size_t i = straight.size();
        straight.push_back(in);
        start.push_back(i);
        parent.push_back(SIZE_MAX);
        dependent.push_back(t.source == Source::NodeVar);
        for (std::size_t k = 0; k < operands; ++k) {
            const std::size_t child = open.back();
            open.pop_back();
            parent[child] = i;
            start[i] = start[child];
            dependent[i] = dependent[i] || dependent[child];
        }
        open.push_back(i);
        maxDepth = std::max(maxDepth, open.size());
    }
    c.main_.finalDepth = static_cast<int>(open.size());
    c.stack_.resize(maxDepth);

    // Each largest subexpression free of the node variable, leaves aside, becomes a
    // program of its own and one push in the main program.
    std::vector<char> inside(straight.size(), 0);
    for (std::size_t i = 0; i < straight.size(); ++i) {
        const bool hoist = !dependent[i] && straight[i].kind != OpKind::Push &&
                           (parent[i] == SIZE_MAX || dependent[parent[i]]);
        if (!hoist)
            continue;
        CompiledExpression::Program sub;
        sub.code.assign(straight.begin() + static_cast<std::ptrdiff_t>(start[i]),
                        straight.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        sub.finalDepth = 1;
        straight[i] = {OpKind::Push, 0, c.hoistedBase_ + static_cast<std::uint32_t>(c.hoisted_.size())};
        c.hoisted_.push_back(std::move(sub));
        std::fill(inside.begin() + static_cast<std::ptrdiff_t>(start[i]),
                  inside.begin() + static_cast<std::ptrdiff_t>(i), 1);
    }
    for (std::size_t i = 0; i < straight.size(); ++i)
        if (!inside[i])
            c.main_.code.push_back(straight[i]);

    c.slots_.resize(c.hoistedBase_ + c.hoisted_.size());
    return c;
}

void CompiledExpression::BindLayer(const ParamTable& table, std::span<const double> values)
{
    if (values.size() != varCount_)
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
    changed = BindLayerVars(values, separatorChanged) || changed;
    bound_ = true;
    if (changed && !asText_ && !substitutionFailure_)
        EvaluateHoisted();
}

double CompiledExpression::Eval(double x, int& code)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::Eval before BindLayer");
    if (substitutionFailure_)
        std::rethrow_exception(substitutionFailure_);
    if (asText_)
        return EvalAsText(x, code);
    if (usesNodeVar_) {
        // Real form and back, which is what RoundTo15 does.
        Slot& s = slots_[nodeSlot_];
        try {
            s.value = RoundTo15Fast(x);
            if (s.failure)
                s.failure = nullptr;
        } catch (...) {
            s.failure = std::current_exception();
        }
    }
    return Run(main_, code);
}

double CompiledExpression::Run(const Program& program, int& code)
{
    code = kEvalOk;
    double* top = stack_.data(); // one past the top value
    for (const Instr& in : program.code) {
        switch (in.kind) {
        case OpKind::Push: {
            const Slot& s = slots_[in.slot];
            if (!s.Ready())
                return Raise(s, code);
            *top++ = s.value;
            break;
        }
        case OpKind::Function: {
            double result = 0;
            code = ApplyFunction(in.op, RoundTo15Fast(top[-1]), result);
            if (code != kEvalOk)
                return 0;
            top[-1] = result;
            break;
        }
        case OpKind::Operator: {
            // The same expression as Evaluate's, so that when both operands fail to
            // round, the one that fails first is the same.
            double result = 0;
            code = ApplyOperator(static_cast<char>(in.op), RoundTo15Fast(top[-2]), RoundTo15Fast(top[-1]), result);
            if (code != kEvalOk)
                return 0;
            --top;
            top[-1] = result;
            break;
        }
        }
    }
    if (program.shortOfOperands) {
        code = kEvalMalformed;
        return 0;
    }
    if (program.finalDepth == 0)
        return 0;
    if (program.finalDepth > 1)
        code = kEvalMalformed; // Evaluate returns the top value all the same
    return top[-1];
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
    slot.code = kEvalOk;
    try {
        slot.value = TokenToDouble(text);
        slot.failure = nullptr;
    } catch (...) {
        slot.failure = std::current_exception();
    }
}

void CompiledExpression::ConvertNumbers()
{
    for (std::size_t i = 0; i < numberTexts_.size(); ++i)
        Convert(slots_[i], numberTexts_[i]);
}

void CompiledExpression::ReadParams(const ParamTable& table)
{
    table_ = &table;
    revision_ = table.Revision();
    substitutionFailure_ = nullptr;
    asText_ = false;
    for (std::size_t i = 0; i < paramNames_.size(); ++i) {
        // SubstituteValues itself finds the value text, or the failure to raise.
        TMyQueue one;
        one.Put(paramNames_[i]);
        try {
            SubstituteValues(table, one, {}, {});
        } catch (...) {
            if (!substitutionFailure_)
                substitutionFailure_ = std::current_exception();
            continue;
        }
        paramTexts_[i] = one.Get();
        // A value that is an operator, a function or a bracket changes what the
        // program is; only the texts tell what it then does.
        if (TokenKind(paramTexts_[i]) != kOperand)
            asText_ = true;
        Convert(slots_[paramBase_ + i], paramTexts_[i]);
    }
}

bool CompiledExpression::BindLayerVars(std::span<const double> values, bool force)
{
    bool changed = false;
    for (std::size_t i = 0; i < layerVarIndex_.size(); ++i) {
        const double v = values[static_cast<std::size_t>(layerVarIndex_[i])];
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
        if (!force && bits == layerBits_[i])
            continue;
        layerBits_[i] = bits;
        layerVarTexts_[i] = RealForm(v, separator_);
        Convert(slots_[layerBase_ + i], layerVarTexts_[i]);
        changed = true;
    }
    return changed;
}

void CompiledExpression::EvaluateHoisted()
{
    for (std::size_t i = 0; i < hoisted_.size(); ++i) {
        Slot& s = slots_[hoistedBase_ + i];
        try {
            s.value = Run(hoisted_[i], s.code);
            s.failure = nullptr;
        } catch (...) {
            s.code = kEvalOk;
            s.failure = std::current_exception();
        }
    }
}

double CompiledExpression::EvalAsText(double x, int& code) const
{
    TMyQueue work;
    for (const Token& t : tokens_) {
        switch (t.source) {
        case Source::Param: work.Put(paramTexts_[t.index]); break;
        case Source::LayerVar: work.Put(layerVarTexts_[t.index]); break;
        case Source::NodeVar: work.Put(RealForm(x, separator_)); break;
        default: work.Put(t.text); break;
        }
    }
    return Evaluate(work, code);
}

} // namespace teplo
