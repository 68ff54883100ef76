#include "runner/step_failure_line.h"

#include <string_view>

namespace teplo {
namespace {

// By the failure's kind: whether a line follows the code's message, and whether it was a value
// that left the doubles, which from finite values only an overflow leads to, be it infinite or,
// after it, not a number.
struct KindLine {
    FailureKind kind;
    bool said;
    bool notFinite;
};

constexpr KindLine kKindLines[] = {
    {FailureKind::DivisionByZero, false, false}, {FailureKind::SingularSystem, false, false},
    {FailureKind::Overflow, true, true},         {FailureKind::Undefined, true, true},
    {FailureKind::BadArgument, true, false},     {FailureKind::Conversion, true, false},
    {FailureKind::MissingParameter, true, false}, {FailureKind::Memory, true, false},
};

const KindLine& LineOf(FailureKind kind)
{
    static constexpr KindLine kOther{FailureKind::BadArgument, true, false};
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
    if (!kind.said)
        return std::nullopt;
    std::string line = "teplo-run: слой " + std::to_string(step);
    if (failure.node)
        line += ", узел " + std::to_string(*failure.node);
    if (kind.notFinite)
        line += ": значение не конечно (переполнение): " + std::string(ArithmeticTextOf(failure.kind).reason);
    else
        line += ": " + std::string(WithoutStop(failure.text));
    return line;
}

}  // namespace teplo
