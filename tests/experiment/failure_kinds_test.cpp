// Every kind of failure reaches the caller with its kind, from an evaluation of the engine and
// from a step of either scheme, on the compiled and the textual road alike.

#include "model_fixture.h"

#include "engine/errors.h"

#include <functional>
#include <new>
#include <stdexcept>

namespace teplo::testing {
namespace {

struct KindCase {
    const char* name;
    std::function<void(TExperiment&, ParamTable&)> setUp;
    FailureKind kind;
};

class FailureKindsTest : public ModelTest {};

TEST_F(FailureKindsTest, AnEvaluationRaisesTheKindOfItsFailure)
{
    const KindCase cases[] = {
        {"overflow", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("exp(1000*x)"), ""); },
         FailureKind::Overflow},
        {"no defined result", [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncF("(0-8)^(x/2)"), ""); },
         FailureKind::Undefined},
        {"a value that is no number",
         [](TExperiment& e, ParamTable& p) {
             ASSERT_EQ(e.SetFuncF("c*x"), "");
             p.SetCell(1, 1, "abc");
         },
         FailureKind::Conversion},
        {"a parameter lost from the table",
         [](TExperiment& e, ParamTable& p) {
             ASSERT_EQ(e.SetFuncF("c*x"), "");
             InitParamTable(p);
         },
         FailureKind::MissingParameter},
    };
    for (bool textual : {false, true})
        for (const KindCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (textual ? ", textual" : ""));
            PlainParamTable table = NewTable();
            TExperiment e(table);
            e.SetTextualEvaluation(textual);
            c.setUp(e, table);
            int code = 0;
            try {
                e.CalcF(1, 0, code);
                ADD_FAILURE() << "nothing raised";
            } catch (const EngineError& error) {
                EXPECT_EQ(error.kind(), c.kind);
                EXPECT_EQ(FailureOf(error).kind, c.kind);
                EXPECT_EQ(FailureOf(error).text, error.what());
            }
        }
}

TEST_F(FailureKindsTest, AStepCarriesTheKindOfWhatEndedIt)
{
    const auto withSigma = [](double sigma, std::function<void(TExperiment&, ParamTable&)> more) {
        return [sigma, more](TExperiment& e, ParamTable& p) {
            ASSERT_TRUE(e.SetSigma(sigma));
            more(e, p);
        };
    };
    const auto explicitAndImplicit = [&](const char* name, std::function<void(TExperiment&, ParamTable&)> setUp,
                                         FailureKind kind) {
        return std::vector<KindCase>{{name, withSigma(0, setUp), kind}, {name, withSigma(1, setUp), kind}};
    };
    std::vector<KindCase> cases = {
        // The scheme's own arithmetic: a flux too large for the end, and an interior node of
        // values so large that an infinity meets its opposite.
        {"an end too large",
         withSigma(0,
                   [](TExperiment& e, ParamTable&) {
                       ASSERT_EQ(e.SetFuncQL("10^300"), "");
                       e.SetKL(1e-300);
                       e.SetTypeRight(kFluxGiven);
                   }),
         FailureKind::Overflow},
        {"infinities of both signs",
         withSigma(0, [](TExperiment& e, ParamTable&) { ASSERT_EQ(e.SetFuncFi("10^308"), ""); }),
         FailureKind::Undefined},
        // 1/Δt + b = 0 with a flux at both ends: the last pivot is zero.
        {"a zero pivot",
         withSigma(0.5,
                   [](TExperiment& e, ParamTable&) {
                       e.SetN(2);
                       e.SetDt(0.5);
                       e.SetB(-2);
                       e.SetTypeLeft(kFluxGiven);
                       e.SetTypeRight(kFluxGiven);
                   }),
         FailureKind::SingularSystem},
    };
    for (const std::vector<KindCase>&both : {
             explicitAndImplicit(
                 "a zero conductivity",
                 [](TExperiment&e, ParamTable&) {
                     e.SetK0(0);
                     e.SetTypeLeft(kFluxGiven);
                 },
                 FailureKind::DivisionByZero),
             explicitAndImplicit(
                 "an evaluation too large", [](TExperiment&e, ParamTable&) { ASSERT_EQ(e.SetFuncNu("exp(1000)"), ""); },
                 FailureKind::Overflow),
             explicitAndImplicit(
                 "no defined result", [](TExperiment&e, ParamTable&) { ASSERT_EQ(e.SetFuncF("(0-8)^(x+0,5)"), ""); },
                 FailureKind::Undefined),
             explicitAndImplicit(
                 "a value that is no number",
                 [](TExperiment&e, ParamTable&p) {
                     ASSERT_EQ(e.SetFuncF("c*x"), "");
                     p.SetCell(1, 1, "abc");
                 },
                 FailureKind::Conversion),
             explicitAndImplicit(
                 "a parameter lost from the table",
                 [](TExperiment&e, ParamTable&p) {
                     ASSERT_EQ(e.SetFuncNu("c*t"), "");
                     InitParamTable(p);
                 },
                 FailureKind::MissingParameter),
         })
        cases.insert(cases.end(), both.begin(), both.end());
    for (bool textual : {false, true})
        for (const KindCase& c : cases) {
            PlainParamTable table = NewTable();
            TExperiment e(table);
            e.SetTextualEvaluation(textual);
            c.setUp(e, table);
            SCOPED_TRACE(std::string(c.name) + ", σ = " + std::to_string(e.sigma()) + (textual ? ", textual" : ""));
            int code = 0;
            e.InitLayers(code);
            e.NextLayer(code);
            EXPECT_EQ(code, kStepFailed);
            ASSERT_TRUE(e.lastStepFailure());
            EXPECT_EQ(e.lastStepFailure()->kind, c.kind);
            if (!ArithmeticTextOf(c.kind).reason.empty()) {
                EXPECT_EQ(e.lastStepFailure()->text, ArithmeticMessage(c.kind));
            }
        }
}

TEST(FailureOf, WhatIsNoEngineErrorIsToldByItsKindToo)
{
    EXPECT_EQ(FailureOf(std::bad_alloc()).kind, FailureKind::Memory);
    EXPECT_EQ(FailureOf(LayerAllocationError("Недостаточно памяти для разбиения n = 5.")).kind, FailureKind::Memory);
    EXPECT_EQ(FailureOf(std::invalid_argument("BindLayer")).kind, FailureKind::BadArgument);
    EXPECT_EQ(FailureOf(std::invalid_argument("BindLayer")).text, "BindLayer");
    // The arithmetic texts as the windows show them.
    EXPECT_EQ(ArithmeticMessage(FailureKind::DivisionByZero), "Ошибка: деление на ноль!");
    EXPECT_EQ(ArithmeticMessage(FailureKind::SingularSystem), "Ошибка: деление на ноль!");
    EXPECT_EQ(ArithmeticMessage(FailureKind::Overflow), "Ошибка: результат операции слишком велик.");
    EXPECT_EQ(ArithmeticMessage(FailureKind::Undefined), "Ошибка: операция не имеет определённого результата.");
}

}  // namespace
}  // namespace teplo::testing
