#include "engine/compiled_translator.h"

#include "engine/expression_text.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace teplo::compiled {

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

// The program before the parts free of the node variable are split off, with, for
// each instruction, where its subexpression starts, its operands, the instruction
// that takes its value and whether it depends on the node variable.
struct Straight {
    static constexpr std::size_t kNone = SIZE_MAX;
    std::vector<Instr> code;
    std::vector<std::size_t> start, left, right, parent;
    std::vector<char> dependent;
};

void ClassifyTokens(CompiledProgram& p, const TMyQueue& postfix, const std::vector<std::string>& varNames,
                    std::string_view nodeVariable)
{
    p.varCount = varNames.size();
    const int nodeIndex = IndexInList(nodeVariable, varNames);
    FirstSeen<std::string> numbers, params;
    FirstSeen<int> layerVars;
    for (const std::string& t : postfix) {
        const int v = IndexInList(t, varNames);
        const int kind = TokenKind(t);
        Token token{t, Source::Other, 0};
        if (v >= 0 && v == nodeIndex) {
            token.source = Source::NodeVar;
            p.usesNodeVar = true;
        } else if (v >= 0) {
            token = {t, Source::LayerVar, layerVars.IndexOf(v)};
        } else if (kind == kOperand && IsNotNumber(t)) {
            token = {t, Source::Param, params.IndexOf(t)};
        } else if (kind == kOperand) {
            token = {t, Source::Number, numbers.IndexOf(t)};
        }
        p.tokens.push_back(std::move(token));
    }
    p.numberTexts = numbers.Keys();
    p.paramNames = params.Keys();
    p.layerVarIndex = layerVars.Keys();
    p.paramBase = static_cast<std::uint32_t>(p.numberTexts.size());
    p.layerBase = p.paramBase + static_cast<std::uint32_t>(p.paramNames.size());
    p.nodeSlot = p.layerBase + static_cast<std::uint32_t>(p.layerVarIndex.size());
    p.hoistedBase = p.nodeSlot + (p.usesNodeVar ? 1 : 0);
}

Straight TranslateTokens(CompiledProgram& p)
{
    // Up to the first operator or function short of operands: Evaluate stops there.
    Straight s;
    std::vector<std::size_t> open; // instructions whose values are on the stack
    for (const Token& t : p.tokens) {
        const int kind = TokenKind(t.text);
        Instr in{OpKind::Push, 0, 0};
        std::size_t operands = 0;
        switch (t.source) {
        case Source::Number: in.slot = t.index; break;
        case Source::Param: in.slot = p.paramBase + t.index; break;
        case Source::LayerVar: in.slot = p.layerBase + t.index; break;
        case Source::NodeVar: in.slot = p.nodeSlot; break;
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
            p.main.shortOfOperands = true;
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
        p.stackDepth = std::max(p.stackDepth, open.size());
    }
    p.main.finalDepth = static_cast<int>(open.size());
    return s;
}

void SplitOffLayerParts(CompiledProgram& p, Straight& s)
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
        const auto slot = p.hoistedBase + static_cast<std::uint32_t>(p.hoisted.size());
        s.code[i] = {s.parent[i] == Straight::kNone ? OpKind::Push : OpKind::PushRounded, 0, slot};
        p.hoisted.push_back(std::move(part));
        std::fill(inside.begin() + first, inside.begin() + last, 1);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!inside[i])
            p.main.code.push_back(s.code[i]);
}

} // namespace

CompiledProgram Translate(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                          std::string_view nodeVariable)
{
    CompiledProgram p;
    ClassifyTokens(p, postfix, varNames, nodeVariable);
    Straight straight = TranslateTokens(p);
    SplitOffLayerParts(p, straight);
    return p;
}

} // namespace teplo::compiled
