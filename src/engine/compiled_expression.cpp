#include "engine/compiled_expression.h"

#include "engine/compiled_rounding.h"
#include "engine/evaluate.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "engine/operations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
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

// The program before the parts free of the node variable are split off, with, for
// each instruction, where its subexpression starts, its operands, the instruction
// that takes its value and whether it depends on the node variable.
struct CompiledExpression::Straight {
    static constexpr std::size_t kNone = SIZE_MAX;
    std::vector<Instr> code;
    std::vector<std::size_t> start, left, right, parent;
    std::vector<char> dependent;
};

CompiledExpression Compile(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                           std::string_view nodeVariable)
{
    CompiledExpression c;
    c.ClassifyTokens(postfix, varNames, nodeVariable);
    CompiledExpression::Straight straight = c.Translate();
    c.SplitOffLayerParts(straight);
    c.slots_.resize(c.hoistedBase_ + c.hoisted_.size());
    return c;
}

void CompiledExpression::ClassifyTokens(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                                        std::string_view nodeVariable)
{
    // Which text each token becomes, decided as SubstituteValues decides it.
    varCount_ = varNames.size();
    const int nodeIndex = IndexInList(nodeVariable, varNames);
    FirstSeen<std::string> numbers, params;
    FirstSeen<int> layerVars;
    for (const std::string& t : postfix) {
        const int v = IndexInList(t, varNames);
        const int kind = TokenKind(t);
        Token token{t, Source::Other, 0};
        if (v >= 0 && v == nodeIndex) {
            token.source = Source::NodeVar;
            usesNodeVar_ = true;
        } else if (v >= 0) {
            token = {t, Source::LayerVar, layerVars.IndexOf(v)};
        } else if (kind == kOperand && IsNotNumber(t)) {
            token = {t, Source::Param, params.IndexOf(t)};
        } else if (kind == kOperand) {
            token = {t, Source::Number, numbers.IndexOf(t)};
        }
        tokens_.push_back(std::move(token));
    }
    numberTexts_ = numbers.Keys();
    paramNames_ = params.Keys();
    layerVarIndex_ = layerVars.Keys();
    paramBase_ = static_cast<std::uint32_t>(numberTexts_.size());
    layerBase_ = paramBase_ + static_cast<std::uint32_t>(paramNames_.size());
    nodeSlot_ = layerBase_ + static_cast<std::uint32_t>(layerVarIndex_.size());
    hoistedBase_ = nodeSlot_ + (usesNodeVar_ ? 1 : 0);
    paramTexts_.resize(paramNames_.size());
    layerVarTexts_.resize(layerVarIndex_.size());
    layerBits_.resize(layerVarIndex_.size());
}

CompiledExpression::Straight CompiledExpression::Translate()
{
    // Up to the first operator or function short of operands: Evaluate stops there.
    Straight s;
    std::vector<std::size_t> open; // instructions whose values are on the stack
    std::size_t maxDepth = 0;
    for (const Token& t : tokens_) {
        const int kind = TokenKind(t.text);
        Instr in{OpKind::Push, 0, 0};
        std::size_t operands = 0;
        switch (t.source) {
        case Source::Number: in.slot = t.index; break;
        case Source::Param: in.slot = paramBase_ + t.index; break;
        case Source::LayerVar: in.slot = layerBase_ + t.index; break;
        case Source::NodeVar: in.slot = nodeSlot_; break;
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
            main_.shortOfOperands = true;
            break;
        }
        const std::size_t i = s.code.size();
        s.code.push_back(in);
        s.start.push_back(i);
        s.left.push_back(Straight::kNone);
        s.right.push_back(Straight::kNone);
        s.parent.push_back(Straight::kNone);
        s.dependent.push_back(t.source == Source::NodeVar);
        for (std::size_t k = 0; k < operands; ++k) {
            const std::size_t child = open.back();
            open.pop_back();
            s.parent[child] = i;
            (k + 1 == operands ? s.left : s.right)[i] = child;
            s.start[i] = s.start[child];
            s.dependent[i] = s.dependent[i] || s.dependent[child];
        }
        open.push_back(i);
        maxDepth = std::max(maxDepth, open.size());
    }
    main_.finalDepth = static_cast<int>(open.size());
    stack_.resize(maxDepth);
    return s;
}

void CompiledExpression::SplitOffLayerParts(Straight& s)
{
    // Each largest subexpression free of the node variable, leaves aside, becomes a
    // program of its own, evaluated per layer, and a leaf of the main program.
    const std::size_t n = s.code.size();
    std::vector<char> hoistRoot(n, 0), leaf(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool push = s.code[i].kind == OpKind::Push;
        hoistRoot[i] = !push && !s.dependent[i] && (s.parent[i] == Straight::kNone || s.dependent[s.parent[i]]);
        leaf[i] = push || hoistRoot[i];
    }
    auto isLeaf = [&](std::size_t i) { return i != Straight::kNone && leaf[i]; };

    // Leaves that an operation takes are pushed rounded, and the operation knows it.
    for (std::size_t i = 0; i < n; ++i) {
        Instr& in = s.code[i];
        if (in.kind == OpKind::Push && s.parent[i] != Straight::kNone)
            in.kind = OpKind::PushRounded;
        else if (in.kind == OpKind::Function && isLeaf(s.left[i]))
            in.kind = OpKind::FunctionOfLeaf;
        else if (in.kind == OpKind::Operator)
            in.kind = isLeaf(s.left[i]) ? (isLeaf(s.right[i]) ? OpKind::OperatorOfLeaves : OpKind::OperatorLeafLeft)
                                        : (isLeaf(s.right[i]) ? OpKind::OperatorLeafRight : OpKind::Operator);
    }

    std::vector<char> inside(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!hoistRoot[i])
            continue;
        const auto first = static_cast<std::ptrdiff_t>(s.start[i]), last = static_cast<std::ptrdiff_t>(i);
        Program part;
        part.code.assign(s.code.begin() + first, s.code.begin() + last + 1);
        part.finalDepth = 1;
        const auto slot = hoistedBase_ + static_cast<std::uint32_t>(hoisted_.size());
        s.code[i] = {s.parent[i] == Straight::kNone ? OpKind::Push : OpKind::PushRounded, 0, slot};
        hoisted_.push_back(std::move(part));
        std::fill(inside.begin() + first, inside.begin() + last, 1);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!inside[i])
            main_.code.push_back(s.code[i]);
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
    if (changed && !asText_ && !substitutionFailure_) {
        EvaluateHoisted();
        layerClean_ = SlotsClean(0, nodeSlot_) && SlotsClean(hoistedBase_, static_cast<std::uint32_t>(slots_.size()));
    }
}

double CompiledExpression::Eval(double x, int& code)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::Eval before BindLayer");
    if (substitutionFailure_)
        std::rethrow_exception(substitutionFailure_);
    if (asText_)
        return EvalAsText(x, code);
    const bool nodeClean = !usesNodeVar_ || BindNodeVar(x);
    const bool clean = layerClean_ && nodeClean;
    return clean ? Run<true>(main_, code) : Run<false>(main_, code);
}

bool CompiledExpression::BindNodeVar(double x)
{
    // Real form and back, which is what RoundTo15 does.
    Slot& s = slots_[nodeSlot_];
    try {
        s.value = RoundTo15Fast(x);
        if (s.failure)
            s.failure = nullptr;
    } catch (...) {
        s.failure = std::current_exception();
    }
    if (s.Ready() && std::isnormal(s.value)) {
        // A normal double read back from 15 digits rounds to itself: it lies within
        // 2^-53 of those digits, far inside half a unit of their last digit.
        s.rounded = s.value;
        s.roundable = true;
    } else {
        Round(s);
    }
    return s.Clean();
}

namespace {

constexpr double kNotFinite = std::numeric_limits<double>::infinity();

// A finite sum, difference, product or quotient straight away; everything else
// (a power, a division by zero, a result that is not finite) as ApplyOperator has it.
int Operate(char op, double a, double b, double& result)
{
    double r = 0;
    switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    case '/': r = b != 0 ? a / b : kNotFinite; break;
    default: r = kNotFinite; break;
    }
    if (std::isfinite(r)) {
        result = r;
        return kEvalOk;
    }
    return ApplyOperator(op, a, b, result);
}

// Operate with the operator known at compile time; kOp 0 takes op at run time.
template <char kOp>
int OperateAs(char op, double a, double b, double& result)
{
    double r = 0;
    if constexpr (kOp == '+')
        r = a + b;
    else if constexpr (kOp == '-')
        r = a - b;
    else if constexpr (kOp == '*')
        r = a * b;
    else if constexpr (kOp == '/')
        r = b != 0 ? a / b : kNotFinite;
    else
        return Operate(op, a, b, result);
    if (std::isfinite(r)) {
        result = r;
        return kEvalOk;
    }
    return ApplyOperator(kOp, a, b, result);
}

// An operator on two values; an operand marked rounded is taken as it stands.
template <char kOp, bool kLeftRounded, bool kRightRounded>
int OperateOn(char op, double a, double b, double& result)
{
    if constexpr (!kLeftRounded && !kRightRounded)
        return OperateAs<kOp>(op, RoundTo15Fast(a), RoundTo15Fast(b), result); // as Evaluate's call: when
                                                                               // both fail to round, the
                                                                               // same one fails first
    else if constexpr (!kLeftRounded)
        return OperateAs<kOp>(op, RoundTo15Fast(a), b, result);
    else if constexpr (!kRightRounded)
        return OperateAs<kOp>(op, a, RoundTo15Fast(b), result);
    else
        return OperateAs<kOp>(op, a, b, result);
}

// The same on the two values on top of the stack.
template <bool kLeftRounded, bool kRightRounded>
int OperateOnTop(char op, double*& top)
{
    double result = 0;
    const int code = OperateOn<0, kLeftRounded, kRightRounded>(op, top[-2], top[-1], result);
    if (code == kEvalOk) {
        --top;
        top[-1] = result;
    }
    return code;
}

template <bool kRounded>
int FunctionOn(int func, double a, double& result)
{
    return ApplyFunction(func, kRounded ? a : RoundTo15Fast(a), result);
}

template <bool kRounded>
int FunctionOfTop(int func, double* top)
{
    double result = 0;
    const int code = FunctionOn<kRounded>(func, top[-1], result);
    if (code == kEvalOk)
        top[-1] = result;
    return code;
}

} // namespace

template <bool kClean>
double CompiledExpression::Run(const Program& program, int& code)
{
    code = kEvalOk;
    double* top = stack_.data(); // one past the top value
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
        code = kEvalMalformed; // Evaluate returns the top value all the same
    return top;
}

std::size_t CompiledExpression::EvalNodes(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                         std::exception_ptr& failure)
{
    if (!bound_)
        throw std::logic_error("CompiledExpression::EvalNodes before BindLayer");
    const auto one = [this](double x, int& code) { return Eval(x, code); };
    if (!usesNodeVar_) {
        // Every node gives what the first gives.
        const std::size_t done = EvalEachNode(xs.first(std::min<std::size_t>(xs.size(), 1)), values, codes, failure, one);
        if (done == 0)
            return 0;
        std::fill(values.begin() + 1, values.begin() + static_cast<std::ptrdiff_t>(xs.size()), values[0]);
        std::fill(codes.begin() + 1, codes.begin() + static_cast<std::ptrdiff_t>(xs.size()), codes[0]);
        return xs.size();
    }
    if (!layerClean_ || asText_ || substitutionFailure_)
        return EvalEachNode(xs, values, codes, failure, one);
    if (columns_.size() < stack_.size() * kColumn)
        columns_.resize(stack_.size() * kColumn);
    for (std::size_t from = 0; from < xs.size(); from += kColumn) {
        const std::size_t count = std::min(kColumn, xs.size() - from);
        const std::size_t done =
            EvalColumns(xs.subspan(from, count), values.subspan(from, count), codes.subspan(from, count), failure);
        if (done < count)
            return from + done;
    }
    return xs.size();
}

namespace {

// x as the node variable's slot holds it, and as an operand takes it; false when
// either raises, which Eval reports where the texts would.
bool CleanNodeValue(double x, double& value, double& rounded)
{
    try {
        value = RoundTo15Fast(x);
        // A normal double read back from 15 digits rounds to itself.
        rounded = std::isnormal(value) ? value : RoundTo15Fast(value);
        return true;
    } catch (...) {
        return false;
    }
}

enum NodeState : std::uint8_t {
    kRunning,
    kStopped, // by a code
    kFailed,
    kAlone,   // x itself meets something: the node is evaluated on its own
};

// The nodes evaluated together, with the first of them that failed.
struct Nodes {
    std::size_t count;
    NodeState* state;
    int* codes;
    std::size_t failedAt;
    std::exception_ptr failure;

    void Fail(std::size_t j, std::exception_ptr e)
    {
        state[j] = kFailed;
        if (j < failedAt) {
            failedAt = j;
            failure = std::move(e);
        }
    }

    // step(j) at every running node; a node whose step raises fails.
    template <class Step>
    void ForRunning(Step step)
    {
        std::size_t j = 0;
        while (j < count) {
            try {
                for (; j < count; ++j)
                    if (state[j] == kRunning)
                        step(j);
            } catch (...) {
                Fail(j, std::current_exception());
                ++j;
            }
        }
    }

    void Stop(std::size_t j, int code)
    {
        state[j] = kStopped;
        codes[j] = code;
    }
};

template <bool kRounded>
void FunctionOnColumn(int func, double* column, Nodes& nodes)
{
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = FunctionOn<kRounded>(func, column[j], result);
        if (code == kEvalOk)
            column[j] = result;
        else
            nodes.Stop(j, code);
    });
}

template <char kOp, bool kLeftRounded, bool kRightRounded>
void OperateOnColumnsAs(char op, double* left, const double* right, Nodes& nodes)
{
    nodes.ForRunning([&](std::size_t j) {
        double result = 0;
        const int code = OperateOn<kOp, kLeftRounded, kRightRounded>(op, left[j], right[j], result);
        if (code == kEvalOk)
            left[j] = result;
        else
            nodes.Stop(j, code);
    });
}

// The arithmetic operators get a loop each; the power is a call anyway.
template <bool kLeftRounded, bool kRightRounded>
void OperateOnColumns(char op, double* left, const double* right, Nodes& nodes)
{
    switch (op) {
    case '+': return OperateOnColumnsAs<'+', kLeftRounded, kRightRounded>(op, left, right, nodes);
    case '-': return OperateOnColumnsAs<'-', kLeftRounded, kRightRounded>(op, left, right, nodes);
    case '*': return OperateOnColumnsAs<'*', kLeftRounded, kRightRounded>(op, left, right, nodes);
    case '/': return OperateOnColumnsAs<'/', kLeftRounded, kRightRounded>(op, left, right, nodes);
    default: return OperateOnColumnsAs<0, kLeftRounded, kRightRounded>(op, left, right, nodes);
    }
}

} // namespace

std::size_t CompiledExpression::EvalColumns(std::span<const double> xs, std::span<double> values, std::span<int> codes,
                                           std::exception_ptr& failure)
{
    // Run<true> over every node at once: the layer is clean, so a node whose x is
    // clean meets nothing but its operations.
    const std::size_t count = xs.size();
    std::array<NodeState, kColumn> state;
    std::array<double, kColumn> xValue, xRounded;
    for (std::size_t j = 0; j < count; ++j) {
        codes[j] = kEvalOk;
        state[j] = CleanNodeValue(xs[j], xValue[j], xRounded[j]) ? kRunning : kAlone;
    }
    Nodes nodes{count, state.data(), codes.data(), count, nullptr};
    const auto column = [this](std::size_t d) { return columns_.data() + d * kColumn; };
    std::size_t depth = 0;
    for (const Instr& in : main_.code) {
        const char op = static_cast<char>(in.op);
        switch (in.kind) {
        case OpKind::Push:
        case OpKind::PushRounded: {
            const bool rounded = in.kind == OpKind::PushRounded;
            if (in.slot == nodeSlot_)
                std::copy_n((rounded ? xRounded : xValue).begin(), count, column(depth));
            else
                std::fill_n(column(depth), count, rounded ? slots_[in.slot].rounded : slots_[in.slot].value);
            ++depth;
            break;
        }
        case OpKind::Function: FunctionOnColumn<false>(in.op, column(depth - 1), nodes); break;
        case OpKind::FunctionOfLeaf: FunctionOnColumn<true>(in.op, column(depth - 1), nodes); break;
        case OpKind::Operator: OperateOnColumns<false, false>(op, column(depth - 2), column(depth - 1), nodes); break;
        case OpKind::OperatorLeafLeft: OperateOnColumns<true, false>(op, column(depth - 2), column(depth - 1), nodes); break;
        case OpKind::OperatorLeafRight: OperateOnColumns<false, true>(op, column(depth - 2), column(depth - 1), nodes); break;
        case OpKind::OperatorOfLeaves: OperateOnColumns<true, true>(op, column(depth - 2), column(depth - 1), nodes); break;
        }
        if (IsOperator(in.kind))
            --depth; // two values taken, one given
    }

    const double* const result = depth > 0 ? column(depth - 1) : nullptr;
    for (std::size_t j = 0; j < std::min(count, nodes.failedAt); ++j) {
        switch (state[j]) {
        case kRunning: values[j] = Finish(main_, result ? result[j] : 0, codes[j]); break;
        case kStopped: values[j] = 0; break;
        case kAlone:
            try {
                values[j] = Eval(xs[j], codes[j]);
            } catch (...) {
                nodes.Fail(j, std::current_exception());
            }
            break;
        case kFailed: break;
        }
    }
    if (nodes.failedAt < count)
        failure = nodes.failure;
    return nodes.failedAt;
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

bool CompiledExpression::SlotsClean(std::uint32_t from, std::uint32_t to) const
{
    return std::all_of(slots_.begin() + from, slots_.begin() + to, [](const Slot& s) { return s.Clean(); });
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
    // One substitution over all the names finds the value texts, or the failure of the
    // first name that has none, which is the one the evaluation then raises.
    TMyQueue names;
    for (const std::string& name : paramNames_)
        names.Put(name);
    try {
        SubstituteValues(table, names, {}, {});
    } catch (...) {
        substitutionFailure_ = std::current_exception();
        return;
    }
    for (std::size_t i = 0; i < paramNames_.size(); ++i) {
        paramTexts_[i] = names.Get();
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
    const bool leavesClean = SlotsClean(0, nodeSlot_);
    for (std::size_t i = 0; i < hoisted_.size(); ++i) {
        Slot& s = slots_[hoistedBase_ + i];
        try {
            s.value = leavesClean ? Run<true>(hoisted_[i], s.code) : Run<false>(hoisted_[i], s.code);
            s.failure = nullptr;
        } catch (...) {
            s.code = kEvalOk;
            s.failure = std::current_exception();
        }
        Round(s);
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
