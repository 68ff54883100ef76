// What a study was computed from: the entries and choices it names once they differ from the ones
// of now, and the line that states them.

#include "analysis/study_basis.h"
#include "study_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace teplo {
namespace {

using testing::DecayingSine;
using testing::HeatOnUnitRod;
using testing::InsulatedEnd;
using testing::SourceFrom;

using Names = std::vector<std::string>;

TEST(StudyBasis, NamesTheEntriesThatChangedAndOnlyThose)
{
    SetDecimalSeparator('.');
    const StudySource was = SourceFrom(InsulatedEnd(true));  // a flux at the left, Q0 = 0, k0 = 1
    struct Case {
        const char* what;
        std::function<void(StudySource&)> edit;
        Names changed;
    };
    const Case cases[] = {
        {"nothing", [](StudySource&) {}, {}},
        {"the weight", [](StudySource& s) { s.boxes.SetText(Box::Editsigma, "0.5"); }, {"σ"}},
        {"the weight written otherwise", [](StudySource& s) { s.boxes.SetText(Box::Editsigma, "0.000"); }, {}},
        {"a function's blanks", [](StudySource& s) { s.boxes.SetText(Box::cmbf, " 0 "); }, {}},
        {"n and a²",
         [](StudySource& s) {
             s.boxes.SetText(Box::Editn, "16");
             s.boxes.SetText(Box::Editaa, "2");
         },
         {"n", "a²"}},
        {"the step", [](StudySource& s) { s.boxes.SetText(Box::Editdeltat, "0.001"); }, {"Δt"}},
        {"the mode", [](StudySource& s) { s.boxes.SetDeltaTMode(false); }, {"Δt"}},
        // The mode of Δt does not read T and m.
        {"T in the mode of Δt", [](StudySource& s) { s.boxes.SetText(Box::EditT, "7"); }, {}},
        {"U", [](StudySource& s) { s.boxes.SetText(Box::cmbU, ""); }, {"U(x,t)"}},
        {"the flux", [](StudySource& s) { s.boxes.SetText(Box::cmbQ0, "1"); }, {"левый конец"}},
        // A flux end does not read its exchange coefficient; the right one, of a temperature, its flux.
        {"what the ends do not read",
         [](StudySource& s) {
             s.boxes.SetText(Box::Edith0, "5");
             s.boxes.SetText(Box::cmbQL, "x");
         },
         {}},
        {"the right end's kind", [](StudySource& s) { s.boxes.SetKind(End::Right, 1); }, {"правый конец"}},
        {"u(x,0), f and b",
         [](StudySource& s) {
             s.boxes.SetText(Box::cmbfi, "0");
             s.boxes.SetText(Box::cmbf, "1");
             s.boxes.SetText(Box::Editb, "1");
         },
         {"b", "f(x,t)", "u(x,0)"}},
        {"a parameter", [](StudySource& s) { s.params.SetColCount(s.params.ColCount() + 1); }, {"параметры функций"}},
    };
    for (const Case& c : cases) {
        StudySource now = was;
        c.edit(now);
        EXPECT_EQ(ChangedEntries(was, now), c.changed) << c.what;
    }
}

TEST(StudyBasis, NamesTheChoicesThatChangedAndMarksTheResult)
{
    const StudyPlan was{4, Refinement::KeepR, 1, 250};
    EXPECT_EQ(ChangedChoices(was, was), Names{});
    EXPECT_EQ(ChangedChoices(was, {3, Refinement::DtOnly, 1, 250}), (Names{"K", "правило"}));
    EXPECT_EQ(ChangedChoices(was, {4, Refinement::KeepR, 0.5, 125}), (Names{"T*", "Δt"}));
    EXPECT_EQ(StaleMark({}), "");
    EXPECT_EQ(StaleMark({"σ", "T*"}), "Результат получен для прежних значений: σ, T*.");
}

TEST(StudyBasis, TheLineStatesTheInputsAndTheNodesWithoutU)
{
    const StudyResult exact = RunStudy(SourceFrom(DecayingSine(true)), {3, Refinement::KeepR, 0.1, 40});
    EXPECT_EQ(StudyInputsLine(exact, ','),
              "σ = 0; правило «r постоянно»; T* = 0,1; K = 3; самая грубая сетка: n = 8, Δt = 0,0025; "
              "погрешность — отклонение от точного решения U(x,t)");
    const StudyResult richardson = RunStudy(SourceFrom(DecayingSine(false)), {3, Refinement::DtOnly, 0.1, 40});
    EXPECT_EQ(StudyInputsLine(richardson, '.'),
              "σ = 0; правило «только Δt»; T* = 0.1; K = 3; самая грубая сетка: n = 8, Δt = 0.0025; "
              "погрешность — оценка Ричардсона по соседним уровням");
    // sin(πx)/x has no value at x = 0 on any level.
    const StudyResult partly =
        RunStudy(SourceFrom(HeatOnUnitRod("sin(" + testing::kPi + "*x)",
                                          "exp(-" + testing::kPi + "^2*t)*sin(" + testing::kPi + "*x)/x*x",
                                          {{Box::cmbmu, "0"}, {Box::cmbnu, "0"}})),
                 {3, Refinement::KeepR, 0.1, 40});
    EXPECT_TRUE(StudyInputsLine(partly, ',')
                    .ends_with("; узлов, где U не вычисляется и которые не учтены, по уровням: 1, 1, 1"));
}

}  // namespace
}  // namespace teplo
