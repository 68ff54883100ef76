#include "runner/step_failure_line.h"

#include <cstdint>
#include <string_view>

namespace teplo {
namespace {

// By the failure's kind: what the line after the code's message says. A value that left the
// doubles, which from finite values only an overflow leads to, be it infinite or, after it, not a
// number, is said so; some kinds have a sentence of their own; the rest say their failure's text.
enum class Says : std::uint8_t { Nothing, NotFinite, Own, Text };

struct KindLine {
    FailureKind kind;
    Says says;
    std::string_view own = {};
};

constexpr KindLine kKindLines[] = {
    {FailureKind::DivisionByZero, Says::Nothing},
    {FailureKind::SingularSystem, Says::Own,
     "система уравнений слоя вырождена: при прогонке ведущий элемент обратился в ноль, единственного решения нет"},
    {FailureKind::Overflow, Says::NotFinite},
    {FailureKind::Undefined, Says::NotFinite},
    {FailureKind::BadArgument, Says::Text},
    {FailureKind::Conversion, Says::Text},
    {FailureKind::MissingParameter, Says::Text},
    {FailureKind::Memory, Says::Own, "недостаточно памяти для вычисления слоя"},
};

const KindLine& LineOf(FailureKind kind)
{
    static constexpr KindLine kOther{FailureKind::BadArgument, Says::Text};
    for (const KindLine& line : kKindLines)
        if (line.kind == kind)
            return line;
    return kOther;
}

// A sentence as the middle of a line: without its final marks.
std::string_view WithoutStop(std::string_view text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == '!'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> StepFailureLine(long long step, const StepFailure& failure)
{
    const KindLine& kind = LineOf(failure.kind);
    if (kind.says == Says::Nothing)
        return std::nullopt;
    std::string line = "teplo-run: слой " + std::to_string(step);
    if (failure.node)
        line += ", узел " + std::to_string(*failure.node);
    switch (kind.says) {
    case Says::NotFinite:
        return line + ": значение не конечно (переполнение): " + std::string(ArithmeticTextOf(failure.kind).reason);
    case Says::Own: return line + ": " + std::string(kind.own);
    default: return line + ": " + std::string(WithoutStop(failure.text));
    }
}

}  // namespace teplo
