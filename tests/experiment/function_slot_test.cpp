#include "model_fixture.h"

#include "engine/errors.h"

#include <cmath>
#include <functional>

namespace teplo::testing {
namespace {

using FunctionSlotTest = ModelTest;
using SetFunc = std::string (TExperiment::*)(std::string_view);

TEST_F(FunctionSlotTest, CompileReturnsTheMessageOfTheFirstFailedCheck)
{
    // In "(x))+(" the brackets are equal in number but one closes before it is opened, so counting
    // them would not be enough. The last row shows that sin needs no brackets around a single
    // argument.
    const std::pair<const char*, std::string> cases[] = {
        {"   ", "Функция не задана."},
        {"", "Функция не задана."},
        {"sin(x", "Недопустимая расстановка скобок в выражении."},
        {"(x))+(", "Недопустимая расстановка скобок в выражении."},
        {"x**2", "Выражение содержит синаксическую ошибку."},
        {"x*-1", "Выражение содержит синаксическую ошибку."},
        {"sin()", "Выражение содержит синаксическую ошибку."},
        {"2sinx", "Некорректное задание имени переменной : 2sinx"},
        {"c*x_1", "Некорректное задание имени переменной : x_1"},
        {"x ^ 2 + sin x", ""},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(model.SetFuncF(text), message) << text;
}

TEST_F(FunctionSlotTest, AFailedTextLeavesTheSlotAsItWas)
{
    Compile(&TExperiment::SetFuncF, "x+1");
    for (const char* text : {"  ", "sin(x", "x**2", "c*2sinx"}) {
        EXPECT_NE(model.SetFuncF(text), "") << text;
        EXPECT_EQ(model.Slot(SlotId::f).text(), "x + 1") << text;
        int code = -1;
        EXPECT_EQ(model.CalcF(2, 0, code), 3) << text;
        EXPECT_EQ(code, 0);
    }
    // "c*2sinx" names a good parameter before the bad one, and yet c was not entered: the table
    // still has its one empty column.
    EXPECT_EQ(params.ColCount(), 2);
    EXPECT_EQ(params.Cell(1, 0), "");
}

TEST_F(FunctionSlotTest, ALeadingSignIsASubtractionFromZero)
{
    Compile(&TExperiment::SetFuncF, "-x*(+t)");
    // The plus sign disappears from the stored text, the minus stays. The result is 0 - 3 * 2 =
    // -6.
    EXPECT_EQ(model.Slot(SlotId::f).text(), "- x * ( t )");
    int code = -1;
    EXPECT_EQ(model.CalcF(3, 2, code), -6);
    EXPECT_EQ(code, 0);
}

TEST_F(FunctionSlotTest, NewParametersAreRegisteredInTheSharedTable)
{
    Compile(&TExperiment::SetFuncF, "c*x+d");
    // x is no variable of mu(t).
    Compile(&TExperiment::SetFuncMu, "c*t+x");
    // The first name takes the empty column, the others add one each. c occurs in both functions
    // but is entered once.
    ASSERT_EQ(params.ColCount(), 4);
    EXPECT_EQ(params.Cell(1, 0), "c");
    EXPECT_EQ(params.Cell(2, 0), "d");
    EXPECT_EQ(params.Cell(3, 0), "x");
    params.SetCell(1, 1, "2");
    params.SetCell(3, 1, "0,5");
    int code = -1;
    // With c = 2 and x = 0,5 this is 2 * 3 + 0,5. The function f below gets 2 * 3 from the same c,
    // and d adds 0.
    EXPECT_EQ(model.CalcMu(3, code), 6.5);
    EXPECT_EQ(model.CalcF(3, 0, code), 6);
}

TEST_F(FunctionSlotTest, BadValuesInTheTableFailEveryCompileButKeepTheProgram)
{
    Compile(&TExperiment::SetFuncF, "c*x");
    params.SetCell(1, 1, "abc");
    // The values of the whole table are checked, so even t+1, which uses no parameter, gets the
    // message. Unlike after a bad text, the new program is in the slot and works.
    EXPECT_EQ(model.SetFuncMu("t+1"), "Некорректно заданы значения параметров.");
    EXPECT_EQ(model.Slot(SlotId::mu).text(), "t + 1");
    int code = -1;
    EXPECT_EQ(model.CalcMu(1, code), 2);

    EXPECT_EQ(model.SetFuncF("c+x"), "Некорректно заданы значения параметров.");
    EXPECT_EQ(model.Slot(SlotId::f).text(), "c + x");
    // The evaluators catch nothing.
    EXPECT_THROW(model.CalcF(1, 0, code), ConversionError);
}

TEST_F(FunctionSlotTest, AParameterLostFromTheTableIsRaised)
{
    Compile(&TExperiment::SetFuncF, "c*x");
    // Empties the table while the program still refers to c.
    InitParamTable(params);
    int code = 0;
    EXPECT_THROW(model.CalcF(1, 0, code), MissingParameterError);
}

struct BindingCase {
    SetFunc set;
    std::function<double(TExperiment&, int&)> calc;
    const char* text;
    double value;
};

TEST_F(FunctionSlotTest, EachSlotBindsItsOwnVariables)
{
    model.SetAa(4);
    model.SetB(3);
    const auto f = [](TExperiment& e, int& c) { return e.CalcF(1.5, 2.5, c); };
    const auto fi = [](TExperiment& e, int& c) { return e.CalcFi(1.5, c); };
    const auto mu = [](TExperiment& e, int& c) { return e.CalcMu(2.5, c); };
    const auto nu = [](TExperiment& e, int& c) { return e.CalcNu(2.5, c); };
    const auto q0 = [](TExperiment& e, int& c) { return e.CalcQ0(2.5, c); };
    const auto ql = [](TExperiment& e, int& c) { return e.CalcQL(2.5, c); };
    const BindingCase cases[] = {
        {&TExperiment::SetFuncF, f, "x", 1.5},        {&TExperiment::SetFuncF, f, "t", 2.5},
        {&TExperiment::SetFuncF, f, "l", 10},         {&TExperiment::SetFuncF, f, "L", 10},
        {&TExperiment::SetFuncF, f, "a", 2},          {&TExperiment::SetFuncF, f, "b", 3},
        {&TExperiment::SetFuncF, f, "X", 0},          {&TExperiment::SetFuncFi, fi, "x+l+a*b", 17.5},
        {&TExperiment::SetFuncFi, fi, "t", 0},        {&TExperiment::SetFuncMu, mu, "t+L+a*b", 18.5},
        {&TExperiment::SetFuncMu, mu, "x", 0},        {&TExperiment::SetFuncNu, nu, "t*l-a^b", 17},
        {&TExperiment::SetFuncQ0, q0, "t/a+b", 4.25}, {&TExperiment::SetFuncQL, ql, "(t-b)*L", -5},
    };
    for (const auto& c : cases) {
        ASSERT_EQ((model.*c.set)(c.text), "") << c.text;
        int code = -1;
        EXPECT_EQ(c.calc(model, code), c.value) << c.text;
        EXPECT_EQ(code, 0) << c.text;
    }
}

TEST_F(FunctionSlotTest, ValuesAreBoundAsTheirRealForm)
{
    model.SetAa(4);
    model.SetB(-3);
    Compile(&TExperiment::SetFuncF, "x");
    int code = -1;
    // 0.1 + 0.2 is slightly more than 0.3 in binary. It is bound as the text "0,3" and read back,
    // so the result equals 0.3 exactly.
    EXPECT_EQ(model.CalcF(0.1 + 0.2, 1e-5, code), 0.3);
    const std::vector<std::string> comma{"0,3", "1E-5", "10", "10", "2", "-3"};
    EXPECT_EQ(model.Slot(SlotId::f).varValues(), comma);

    SetDecimalSeparator('.');
    model.CalcF(0.1 + 0.2, 1e-5, code);
    // The separator is global, so the comma is put back for whatever runs next.
    SetDecimalSeparator(',');
    const std::vector<std::string> point{"0.3", "1E-5", "10", "10", "2", "-3"};
    EXPECT_EQ(model.Slot(SlotId::f).varValues(), point);
}

TEST_F(FunctionSlotTest, AnEvaluationReportsItsCode)
{
    Compile(&TExperiment::SetFuncFi, "1/(x-1)");
    int code = 0;
    model.CalcFi(1, code);
    EXPECT_EQ(code, 1);
    // The code is written by each evaluation, so the 1 of the previous call does not linger.
    EXPECT_EQ(model.CalcFi(2, code), 1);
    EXPECT_EQ(code, 0);
}

TEST_F(FunctionSlotTest, ExtremesOfTheInitialTemperatureRunOverTheNodes)
{
    Compile(&TExperiment::SetFuncFi, "x");
    int code = -1;
    EXPECT_EQ(model.MaxFi(code), 10);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(model.MinFi(code), 0);

    Compile(&TExperiment::SetFuncFi, "-(x-3)^2");
    EXPECT_EQ(model.MaxFi(code), 0);
    // The power is taken before the sign: at x = 10 the value is -(7^2) = -49.
    EXPECT_EQ(model.MinFi(code), -49);
}

TEST_F(FunctionSlotTest, ExtremesReportTheFirstCodeMet)
{
    // Code 2 up to x = 9.4, none from 9.6 on.
    Compile(&TExperiment::SetFuncFi, "sqrt(x-9,5)");
    int code = 0;
    // The greatest value is at x = 10, the root of 0,5. The code of the earlier nodes is still
    // reported, though the later ones are good.
    EXPECT_NEAR(model.MaxFi(code), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(code, 2);

    // Code 1 at x = 4 only.
    Compile(&TExperiment::SetFuncFi, "1/(x-4)");
    // The nodes are 0,2 apart, so those next to x = 4 give 1/(-0,2) = -5 and 1/0,2 = 5. The
    // failing node takes no part in the extremes.
    EXPECT_NEAR(model.MinFi(code), -5, 1e-9);
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(model.MaxFi(code), 5, 1e-9);
    EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace teplo::testing
