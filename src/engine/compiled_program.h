#pragma once
// What a postfix program is translated into: stack programs of opcodes over value
// slots, and the texts the slots are made from. The translator builds it once; the
// evaluator binds values to its slots and runs it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace teplo::compiled {

// Operand values are rounded where they are taken, except those marked as taken
// from a leaf: a slot pushed as its rounded value.
enum class OpKind : std::uint8_t {
    Push,         // the slot's value: the result, or a value left over
    PushRounded,  // the slot's value as an operand takes it
    Function,
    FunctionOfLeaf,
    Operator,
    OperatorLeafLeft,
    OperatorLeafRight,
    OperatorOfLeaves,
};

constexpr bool IsOperator(OpKind k)
{
    return k == OpKind::Operator || k == OpKind::OperatorLeafLeft || k == OpKind::OperatorLeafRight ||
           k == OpKind::OperatorOfLeaves;
}

struct Instr {
    OpKind kind;
    std::uint8_t op;     // the operator's character or the function's index
    std::uint32_t slot;  // for the pushes
};

// A stack program. Its end follows Evaluate's: an operator or function short of
// operands ends it with code 3; otherwise the values left decide.
struct Program {
    std::vector<Instr> code;
    int finalDepth = 0;
    bool shortOfOperands = false;
};

// A value ready to be pushed, or what pushing it meets.
struct Slot {
    double value = 0;
    double rounded = 0;  // the value as an operand takes it, when roundable
    bool roundable = false;
    int code = 0;
    std::exception_ptr failure;
    bool Ready() const { return code == 0 && !failure; }
    bool Clean() const { return Ready() && roundable; }
};

// Where a token's value comes from.
enum class Source : std::uint8_t { Number, Param, LayerVar, NodeVar, Other };

// A token of the postfix program as it was given, for a table whose values change
// the program's shape.
struct Token {
    std::string text;
    Source source;
    std::uint32_t index;  // parameter or variable index
};

// What a subexpression's value depends on.
enum class Dependence : std::uint8_t {
    Constant,  // numbers and parameters only
    Layer,     // the variables of a layer, not the node variable
    Node,      // the node variable, not the time
    NodeAndTime,
};

// The translated program. Slots, in order: numbers, parameters, layer variables, the
// node variable (when used), the parts evaluated once per layer; past them, from
// cachedBase on, the parts kept per node.
struct CompiledProgram {
    std::size_t varCount = 0;
    std::vector<Token> tokens;
    std::vector<std::string> numberTexts;  // slot i
    std::vector<std::string> paramNames;   // slot paramBase + i
    std::vector<int> layerVarIndex;        // slot layerBase + i: index into the bound values
    std::uint32_t paramBase = 0, layerBase = 0, nodeSlot = 0, hoistedBase = 0;
    bool usesNodeVar = false;
    int timeLayerVar = -1;         // the layer variable that is the time, if any
    std::vector<Program> hoisted;  // slot hoistedBase + i
    Program main;
    std::size_t stackDepth = 0;  // the deepest any program goes

    // The largest parts that depend on the node variable but not on the time, each a
    // program over the node variable and the slots above, and the main program with
    // those parts taken as leaves, pushed from slot cachedBase + i. Empty when there
    // are none.
    std::vector<Program> cached;
    std::vector<char> cachedRounded;  // the part is taken rounded, as an operand
    Program mainOverCached;
    bool mainOverCachedReadsNode = false;

    std::size_t SlotCount() const { return hoistedBase + hoisted.size(); }
    std::uint32_t CachedBase() const { return static_cast<std::uint32_t>(SlotCount()); }
};

}  // namespace teplo::compiled
