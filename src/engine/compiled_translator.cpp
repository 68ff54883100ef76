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

// What a value depends on, as bits: a subexpression depends on what its operands do.
enum DependsOn : std::uint8_t { kOnLayer = 1, kOnNode = 2, kOnTime = 4 };

Dependence ClassOf(std::uint8_t on)
{
    if (on & kOnNode)
        return on & kOnTime ? Dependence::NodeAndTime : Dependence::Node;
    return on ? Dependence::Layer : Dependence::Constant;
}

// The program before any part is split off, with, for each instruction, where its
// subexpression starts, its operands, the instruction that takes its value and what
// it depends on.
struct Straight {
    static constexpr std::size_t kNone = SIZE_MAX;
    std::vector<Instr> code;
    std::vector<std::size_t> start, left, right, parent;
    std::vector<std::uint8_t> dependsOn;

    bool OnNode(std::size_t i) const { return (dependsOn[i] & kOnNode) != 0; }
    bool IsRoot(std::size_t i) const { return parent[i] == kNone; }
};

// Sets how each instruction takes its operands: a leaf an operation takes is pushed
// rounded, and the operation knows which of its operands are leaves.
void MarkOperands(std::vector<Instr>& code, const Straight& s, const std::vector<char>& leaf)
{
    auto isLeaf = [&](std::size_t i) { return i != Straight::kNone && leaf[i]; };
    for (std::size_t i = 0; i < code.size(); ++i) {
        Instr& in = code[i];
        if (in.kind == OpKind::Push || in.kind == OpKind::PushRounded)
            in.kind = s.IsRoot(i) ? OpKind::Push : OpKind::PushRounded;
        else if (in.kind == OpKind::Function || in.kind == OpKind::FunctionOfLeaf)
            in.kind = isLeaf(s.left[i]) ? OpKind::FunctionOfLeaf : OpKind::Function;
        else
            in.kind = isLeaf(s.left[i]) ? (isLeaf(s.right[i]) ? OpKind::OperatorOfLeaves : OpKind::OperatorLeafLeft)
                                        : (isLeaf(s.right[i]) ? OpKind::OperatorLeafRight : OpKind::Operator);
    }
}

// Replaces each part rooted at a marked instruction by a push of the next slot from
// `slot` on, moving the part, without what `inside` already holds, into `parts`, and
// marks what it held as inside.
void SplitOff(std::vector<Instr>& code, const Straight& s, const std::vector<char>& root, std::uint32_t slot,
              std::vector<char>& inside, std::vector<Program>& parts)
{
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!root[i])
            continue;
        Program part;
        for (std::size_t k = s.start[i]; k <= i; ++k)
            if (!inside[k])
                part.code.push_back(code[k]);
        part.finalDepth = 1;
        code[i] = {s.IsRoot(i) ? OpKind::Push : OpKind::PushRounded, 0, slot++};
        parts.push_back(std::move(part));
        std::fill(inside.begin() + static_cast<std::ptrdiff_t>(s.start[i]),
                  inside.begin() + static_cast<std::ptrdiff_t>(i), 1);
    }
}

Program Outside(const std::vector<Instr>& code, const std::vector<char>& inside, const Program& shape)
{
    Program p = shape;
    p.code.clear();
    for (std::size_t i = 0; i < code.size(); ++i)
        if (!inside[i])
            p.code.push_back(code[i]);
    return p;
}

void ClassifyTokens(CompiledProgram& p, const TMyQueue& postfix, const std::vector<std::string>& varNames,
                    std::string_view nodeVariable, std::string_view timeVariable)
{
    p.varCount = varNames.size();
    const int nodeIndex = IndexInList(nodeVariable, varNames);
    const int timeIndex = timeVariable.empty() ? -1 : IndexInList(timeVariable, varNames);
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
            if (v == timeIndex)
                p.timeLayerVar = static_cast<int>(token.index);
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
    std::vector<std::size_t> open;  // instructions whose values are on the stack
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
                continue;  // brackets: Evaluate skips them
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
        s.dependsOn.push_back(t.source == Source::NodeVar                   ? kOnNode
                              : t.source != Source::LayerVar                ? 0
                              : static_cast<int>(t.index) == p.timeLayerVar ? kOnLayer | kOnTime
                                                                            : kOnLayer);
        for (std::size_t k = 0; k < operands; ++k) {
            const std::size_t child = open.back();
            open.pop_back();
            s.parent[child] = i;
            (k + 1 == operands ? s.left : s.right)[i] = child;
            s.start[i] = s.start[child];
            s.dependsOn[i] |= s.dependsOn[child];
        }
        open.push_back(i);
        p.stackDepth = std::max(p.stackDepth, open.size());
    }
    p.main.finalDepth = static_cast<int>(open.size());
    return s;
}

void SplitOffParts(CompiledProgram& p, const Straight& s)
{
    // Each largest subexpression free of the node variable, leaves aside, becomes a
    // program of its own, evaluated per layer, and a leaf of the main program.
    const std::size_t n = s.code.size();
    std::vector<char> hoistRoot(n, 0), leaf(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool push = s.code[i].kind == OpKind::Push;
        hoistRoot[i] = !push && !s.OnNode(i) && (s.IsRoot(i) || s.OnNode(s.parent[i]));
        leaf[i] = push || hoistRoot[i];
    }
    std::vector<Instr> code = s.code;
    MarkOperands(code, s, leaf);
    std::vector<char> inside(n, 0);
    SplitOff(code, s, hoistRoot, p.hoistedBase, inside, p.hoisted);
    p.main = Outside(code, inside, p.main);

    // Then each largest one that reads the node variable but not the time, leaves
    // aside, becomes a program kept per node, and a leaf of the main program over them.
    std::vector<char> cacheRoot(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        cacheRoot[i] = !inside[i] && code[i].kind != OpKind::Push && code[i].kind != OpKind::PushRounded &&
                       ClassOf(s.dependsOn[i]) == Dependence::Node &&
                       (s.IsRoot(i) || ClassOf(s.dependsOn[s.parent[i]]) == Dependence::NodeAndTime);
        leaf[i] = leaf[i] || cacheRoot[i];
    }
    if (std::find(cacheRoot.begin(), cacheRoot.end(), 1) == cacheRoot.end())
        return;
    MarkOperands(code, s, leaf);
    SplitOff(code, s, cacheRoot, p.CachedBase(), inside, p.cached);
    p.mainOverCached = Outside(code, inside, p.main);
    p.cachedRounded.resize(p.cached.size());
    for (const Instr& in : p.mainOverCached.code) {
        if (in.kind != OpKind::Push && in.kind != OpKind::PushRounded)
            continue;
        if (in.slot >= p.CachedBase())
            p.cachedRounded[in.slot - p.CachedBase()] = in.kind == OpKind::PushRounded;
        else if (p.usesNodeVar && in.slot == p.nodeSlot)
            p.mainOverCachedReadsNode = true;
    }
}

}  // namespace

CompiledProgram Translate(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                          std::string_view nodeVariable, std::string_view timeVariable)
{
    CompiledProgram p;
    ClassifyTokens(p, postfix, varNames, nodeVariable, timeVariable);
    const Straight straight = TranslateTokens(p);
    SplitOffParts(p, straight);
    return p;
}

}  // namespace teplo::compiled
