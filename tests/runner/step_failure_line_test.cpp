// What teplo-run says after the code's message, chosen by the kind of the failure that ended the
// layer, never by its text.

#include "runner/step_failure_line.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

struct LineCase {
    FailureKind kind;
    std::string text;
    std::optional<std::size_t> node;
    std::optional<std::string> line;
};

TEST(StepFailureLine, EachKindIsSaidAsItsKindAsks)
{
    const LineCase cases[] = {
        // The window's message of code 1 says it all.
        {FailureKind::DivisionByZero, ArithmeticMessage(FailureKind::DivisionByZero), 4, std::nullopt},
        // It says a division by zero; the line names the system of the layer.
        {FailureKind::SingularSystem, ArithmeticMessage(FailureKind::SingularSystem), std::nullopt,
         "teplo-run: слой 3: система уравнений слоя вырождена: при прогонке ведущий элемент обратился в ноль, "
         "единственного решения нет"},
        {FailureKind::Overflow, ArithmeticMessage(FailureKind::Overflow), 7,
         "teplo-run: слой 3, узел 7: значение не конечно (переполнение): результат операции слишком велик"},
        {FailureKind::Undefined, ArithmeticMessage(FailureKind::Undefined), std::nullopt,
         "teplo-run: слой 3: значение не конечно (переполнение): операция не имеет определённого результата"},
        {FailureKind::Conversion, "\"abc\" не является допустимым числом.", 1,
         "teplo-run: слой 3, узел 1: \"abc\" не является допустимым числом"},
        {FailureKind::MissingParameter, "Параметр \"c\" отсутствует в таблице параметров.", 10,
         "teplo-run: слой 3, узел 10: Параметр \"c\" отсутствует в таблице параметров"},
        {FailureKind::Memory, "std::bad_alloc", std::nullopt,
         "teplo-run: слой 3: недостаточно памяти для вычисления слоя"},
        {FailureKind::BadArgument, "Ошибка: что-то иное!", 2, "teplo-run: слой 3, узел 2: Ошибка: что-то иное"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StepFailureLine(3, {c.kind, c.text, c.node}), c.line);
    }
    // The kind decides, whatever the text says.
    EXPECT_EQ(StepFailureLine(1, {FailureKind::Conversion, ArithmeticMessage(FailureKind::DivisionByZero), 1}),
              "teplo-run: слой 1, узел 1: Ошибка: деление на ноль");
}

}  // namespace
}  // namespace teplo
