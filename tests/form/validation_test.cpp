#include "form/validation.h"

#include "comma_locale.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"

#include <gtest/gtest.h>

#include <clocale>

namespace teplo {
namespace {

const char* const kAaMessage = "Недопустимое значение коэффициента температуропроводимости.\nИсправьте, пожалуйста.";
const char* const kBMessage = "Недопустимое значение коэффициента теплообмена.\nИсправьте, пожалуйста.";
const char* const kLMessage = "Недопустимое значение длины стержня.\nИсправьте, пожалуйста.";
const char* const kNMessage = "Недопустимое значение параметра n.\nИсправьте, пожалуйста.";
const char* const kTMessage = "Недопустимое значение общего времени счета T.\nИсправьте, пожалуйста.";
const char* const kDtMessage = "Недопустимое значение приращения времени при расчете.\nИсправьте, пожалуйста.";
const char* const kK0Message =
    "Недопустимое значение коэффициента теплопроводности на левом конце стержня.\nИсправьте, пожалуйста.";
const char* const kH0Message =
    "Недопустимое значение коэффициента теплообмена на левом конце стержня.\nИсправьте, пожалуйста.";

// A new experiment as a new window leaves it, under a chosen decimal separator.
class Validation : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(GetParam());
        InitParamTable(params);
        experiment = std::make_unique<TExperiment>(params);
        newMessages = NewExperimentEntries(boxes, *experiment);
    }
    void TearDown() override { SetDecimalSeparator(','); }

    std::string Sep(const char* text) const
    {
        std::string s = text;
        for (char& c : s)
            if (c == ',')
                c = GetParam();
        return s;
    }
    ValidationResult Enter(Box box) { return ValidateEntries(boxes, *experiment, Sender::Entry(box)); }
    ValidationResult All() { return ValidateEntries(boxes, *experiment, Sender::None()); }

    PlainParamTable params;
    std::unique_ptr<TExperiment> experiment;
    PlainEntryBoxes boxes;
    std::vector<EntryMessage> newMessages;
};

TEST_P(Validation, NewExperimentShowsTheModelAndDisplayTexts)
{
    EXPECT_TRUE(newMessages.empty());
    EXPECT_EQ(boxes.Text(Box::Editaa), "1");
    EXPECT_EQ(boxes.Text(Box::EditL), "10");
    EXPECT_EQ(boxes.Text(Box::Editn), "50");
    EXPECT_EQ(boxes.Text(Box::EditT), Sep("0,1"));
    EXPECT_EQ(boxes.Text(Box::Editm), "30");
    EXPECT_EQ(boxes.Text(Box::Editdeltat), RealForm(0.1 / 30));
    EXPECT_EQ(boxes.Text(Box::Editk0), Sep("0,6"));
    EXPECT_EQ(boxes.Text(Box::cmbf), Sep("0,6"));
    EXPECT_EQ(boxes.Text(Box::cmbfi), Sep("0,3 * sin ( 3,14 * x / l ) + 0,1 * x + 0,1"));
    EXPECT_EQ(boxes.History(Box::cmbfi), std::vector<std::string>{boxes.Text(Box::cmbfi)});
    EXPECT_TRUE(boxes.DeltaTMode());
    EXPECT_EQ(All().rText, "   0.08333");
}

TEST_P(Validation, LengthLosesItsSignAndZeroBecomesTen)
{
    boxes.SetText(Box::EditL, "-5");
    EXPECT_TRUE(Enter(Box::EditL).messages.empty());
    EXPECT_EQ(experiment->L(), 5);
    EXPECT_EQ(boxes.Text(Box::EditL), "5");
    boxes.SetText(Box::EditL, "0");
    Enter(Box::EditL);
    EXPECT_EQ(boxes.Text(Box::EditL), "10");
}

TEST_P(Validation, OnlyTheLocaleSeparatorReads)
{
    const char other = GetParam() == ',' ? '.' : ',';
    boxes.SetText(Box::Editaa, std::string("0") + GetParam() + "5");
    EXPECT_TRUE(Enter(Box::Editaa).messages.empty());
    EXPECT_EQ(experiment->aa(), 0.5);

    boxes.SetText(Box::Editaa, std::string("0") + other + "25");
    const ValidationResult result = Enter(Box::Editaa);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].caption, "Ошибка");
    EXPECT_EQ(result.messages[0].text, kAaMessage);
    EXPECT_EQ(result.messages[0].focus, Box::Editaa);
    EXPECT_EQ(experiment->aa(), 0.5);
    EXPECT_EQ(boxes.Text(Box::Editaa), std::string("0") + other + "25");  // keeps what was typed
}

TEST_P(Validation, EveryBadEntryIsReportedInStepOrder)
{
    boxes.SetKind(End::Left, 2);
    boxes.SetText(Box::Edith0, "x");
    boxes.SetText(Box::Editb, "");
    boxes.SetText(Box::Editk0, "?");  // hidden at kind 2, read all the same
    const ValidationResult result = All();
    ASSERT_EQ(result.messages.size(), 3u);
    EXPECT_EQ(result.messages[0].text, kBMessage);
    EXPECT_EQ(result.messages[1].text, kK0Message);
    EXPECT_EQ(result.messages[2].text, kH0Message);
    EXPECT_EQ(result.messages.back().focus, Box::Edith0);
    EXPECT_EQ(experiment->typeLeft(), 2);
}

// Notes each report with what the boxes hold at that moment.
class StepLog final : public ValidationReport {
public:
    explicit StepLog(const EntryBoxes& boxes) : boxes_(boxes) {}
    void Message(const EntryMessage& message) override { Note(std::string(BoxName(*message.focus))); }
    void Anchors(const RangeAnchors&) override { Note("anchors"); }
    void R(const std::string& text) override { Note("r" + text); }

    std::vector<std::string> notes;

private:
    void Note(const std::string& what)
    {
        notes.push_back(what + " | L " + boxes_.Text(Box::EditL) + " | f " + boxes_.Text(Box::cmbf));
    }
    const EntryBoxes& boxes_;
};

TEST_P(Validation, EachStepReportsBeforeTheNextRuns)
{
    boxes.SetText(Box::Editaa, "x");
    boxes.SetText(Box::EditL, "-5");
    boxes.SetText(Box::cmbf, "x+t");
    boxes.SetText(Box::cmbmu, " ");
    StepLog log(boxes);
    ValidateEntries(boxes, *experiment, Sender::None(), log);
    EXPECT_EQ(log.notes, (std::vector<std::string>{"Editaa | L -5 | f x+t", "anchors | L 5 | f x+t",
                                                   "r   0.33333 | L 5 | f x+t", "cmbmu | L 5 | f x + t"}));
}

TEST_P(Validation, TheTimeStepModeDecidesWhichBoxesAreRead)
{
    boxes.SetText(Box::EditT, "bad");
    boxes.SetText(Box::Editdeltat, Sep("0,01"));
    EXPECT_TRUE(All().messages.empty());
    EXPECT_EQ(experiment->dt(), 0.01);

    boxes.SetDeltaTMode(false);
    boxes.SetText(Box::EditT, "3");
    boxes.SetText(Box::Editm, "10");
    boxes.SetText(Box::Editdeltat, "bad");
    const ValidationResult result = All();
    EXPECT_TRUE(result.messages.empty());
    EXPECT_DOUBLE_EQ(experiment->dt(), 0.3);
    EXPECT_EQ(result.rText, "   7.50000");

    boxes.SetText(Box::EditT, "");
    ASSERT_EQ(All().messages.size(), 1u);
    EXPECT_EQ(All().messages[0].text, kTMessage);
    boxes.SetDeltaTMode(true);
    ASSERT_EQ(All().messages.size(), 1u);
    EXPECT_EQ(All().messages[0].text, kDtMessage);
}

TEST_P(Validation, AFunctionBoxRunsOnlyItsOwnStepAndR)
{
    boxes.SetText(Box::Editaa, "bad");
    boxes.SetText(Box::cmbf, "x+t");
    const ValidationResult result = Enter(Box::cmbf);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(result.rText, "   0.08333");
    EXPECT_EQ(boxes.Text(Box::cmbf), "x + t");
    EXPECT_EQ(boxes.History(Box::cmbf).front(), "x + t");
    EXPECT_FALSE(result.anchors.has_value());
}

TEST_P(Validation, AFunctionThatDoesNotCompileKeepsItsTextAndHistory)
{
    const auto history = boxes.History(Box::cmbmu);
    const std::string before = experiment->Slot(SlotId::mu).text();
    boxes.SetText(Box::cmbmu, "   ");
    const ValidationResult result = Enter(Box::cmbmu);
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].caption, "ошибка:");
    EXPECT_EQ(result.messages[0].text, "Функция не задана.");
    EXPECT_EQ(result.messages[0].focus, Box::cmbmu);
    EXPECT_EQ(boxes.Text(Box::cmbmu), "   ");
    EXPECT_EQ(boxes.History(Box::cmbmu), history);
    EXPECT_EQ(experiment->Slot(SlotId::mu).text(), before);
}

TEST_P(Validation, TheExactSolutionIsOptionalAndTakenAfterTheSixFunctions)
{
    EXPECT_FALSE(experiment->HasExact());
    EXPECT_EQ(boxes.Text(Box::cmbU), "");
    EXPECT_TRUE(boxes.History(Box::cmbU).empty());

    boxes.SetText(Box::cmbU, "c*sin(x)*exp(t)");
    EXPECT_TRUE(Enter(Box::cmbU).messages.empty());
    EXPECT_TRUE(experiment->HasExact());
    const std::string shown = experiment->Slot(SlotId::U).text();
    EXPECT_EQ(shown, "c * sin ( x ) * exp ( t )");
    EXPECT_EQ(boxes.Text(Box::cmbU), shown);
    EXPECT_EQ(boxes.History(Box::cmbU), std::vector<std::string>{shown});
    EXPECT_EQ(ParamColumn(params, "c"), 1);  // its parameters share the table

    // A text that does not compile is reported as any function's, the exact solution kept.
    boxes.SetText(Box::cmbU, "sin(x");
    const ValidationResult bad = Enter(Box::cmbU);
    ASSERT_EQ(bad.messages.size(), 1u);
    EXPECT_EQ(bad.messages[0].caption, "ошибка:");
    EXPECT_EQ(bad.messages[0].text, "Недопустимая расстановка скобок в выражении.");
    EXPECT_EQ(bad.messages[0].focus, Box::cmbU);
    EXPECT_EQ(experiment->Slot(SlotId::U).text(), shown);
    // Its step runs for its own box and with every entry, after the others.
    EXPECT_TRUE(Enter(Box::cmbf).messages.empty());
    const ValidationResult all = All();
    ASSERT_FALSE(all.messages.empty());
    EXPECT_EQ(all.messages.back().focus, Box::cmbU);

    // Blanks say there is none: no message, the box emptied, the history kept.
    boxes.SetText(Box::cmbU, "   ");
    EXPECT_TRUE(Enter(Box::cmbU).messages.empty());
    EXPECT_FALSE(experiment->HasExact());
    EXPECT_EQ(boxes.Text(Box::cmbU), "");
    EXPECT_EQ(boxes.History(Box::cmbU), std::vector<std::string>{shown});
}

TEST_P(Validation, HistoryHoldsEachTextOnceIgnoringCase)
{
    boxes.SetText(Box::cmbnu, "sin(t)");
    Enter(Box::cmbnu);
    boxes.SetText(Box::cmbnu, "sin ( t )");
    Enter(Box::cmbnu);
    boxes.SetText(Box::cmbnu, "SIN(T)");
    Enter(Box::cmbnu);
    const auto history = boxes.History(Box::cmbnu);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0], "sin ( t )");
}

TEST_P(Validation, LengthSetsTheRangeAnchorsFromTheInitialTemperature)
{
    boxes.SetText(Box::cmbfi, "2");
    Enter(Box::cmbfi);
    const ValidationResult result = Enter(Box::EditL);
    ASSERT_TRUE(result.anchors.has_value());
    EXPECT_EQ(result.anchors->x0, 0);
    EXPECT_EQ(result.anchors->lo, 1);
    EXPECT_EQ(result.anchors->x1, 10);
    EXPECT_EQ(result.anchors->hi, 3);
}

TEST_P(Validation, AnEvaluationCodeOfTheAnchorsFocusesTheInitialTemperature)
{
    boxes.SetText(Box::cmbfi, "1/(x-x)");
    Enter(Box::cmbfi);
    const ValidationResult result = Enter(Box::EditL);
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(result.messages[0].caption, "ошибка:");
    EXPECT_EQ(result.messages[0].text, "Ошибка: деление на ноль!");
    EXPECT_EQ(result.messages[0].focus, Box::cmbfi);
    EXPECT_TRUE(result.anchors.has_value());
}

TEST_P(Validation, APartitionWhoseLayersCannotBeHadKeepsN)
{
    boxes.SetText(Box::Editn, "2147483647");
    const ValidationResult result = Enter(Box::Editn);
    ASSERT_EQ(result.messages.size(), 1u);
    // Memory said as memory.
    EXPECT_EQ(result.messages[0].text, "Недостаточно памяти для разбиения n = 2147483647: слоям нужно 32 ГБ.");
    EXPECT_EQ(experiment->n(), 50);
    EXPECT_EQ(experiment->GetCount(), 51);
}

TEST_P(Validation, TheConvergenceMessageWritesTheThresholdInTheRealForm)
{
    EXPECT_EQ(ConvergenceMessage(),
              "При заданных значениях параметров расчета величина коэффициента\nсходимости численного "
              "метода (r) превысила пороговое значение " +
                  Sep("0,5") + ".\nМетод сходится при r < " + Sep("0,5") +
                  ".\nИзмените параметры расчета, пожалуйста.");
}

const char* const kSigmaMessage =
    "Недопустимое значение веса σ разностной схемы (допустимы значения от 0 до 1).\nИсправьте, пожалуйста.";

TEST_P(Validation, TheWeightIsReadInItsRangeWithTheLocaleSeparator)
{
    EXPECT_EQ(boxes.Text(Box::Editsigma), "0");
    boxes.SetText(Box::Editsigma, Sep("0,25"));
    EXPECT_TRUE(Enter(Box::Editsigma).messages.empty());
    EXPECT_EQ(experiment->sigma(), 0.25);
    EXPECT_EQ(boxes.Text(Box::Editsigma), Sep("0,25"));
    const std::string other = GetParam() == ',' ? "0.5" : "0,5";
    for (const std::string& bad : {Sep("1,5"), Sep("-0,1"), std::string("abc"), std::string(), other}) {
        boxes.SetText(Box::Editsigma, bad);
        const ValidationResult result = Enter(Box::Editsigma);
        ASSERT_EQ(result.messages.size(), 1u) << bad;
        EXPECT_EQ(result.messages[0].caption, "Ошибка");
        EXPECT_EQ(result.messages[0].text, kSigmaMessage);
        EXPECT_EQ(result.messages[0].focus, Box::Editsigma);
        EXPECT_EQ(experiment->sigma(), 0.25) << bad;
        EXPECT_EQ(boxes.Text(Box::Editsigma), bad);
    }
}

// The weight's step stands after the time step and before the coefficients; alone it reads
// no other box and shows r anew.
TEST_P(Validation, TheWeightHasItsStepInTheRoutine)
{
    boxes.SetText(Box::Editdeltat, "x");
    boxes.SetText(Box::Editsigma, "2");
    boxes.SetText(Box::Editk0, "?");
    const ValidationResult all = All();
    ASSERT_EQ(all.messages.size(), 3u);
    EXPECT_EQ(all.messages[0].text, kDtMessage);
    EXPECT_EQ(all.messages[1].text, kSigmaMessage);
    EXPECT_EQ(all.messages[2].text, kK0Message);

    boxes.SetText(Box::Editsigma, "1");
    const ValidationResult alone = Enter(Box::Editsigma);
    EXPECT_TRUE(alone.messages.empty());
    EXPECT_EQ(alone.rText, "   0.08333");
    EXPECT_EQ(experiment->sigma(), 1);
}

TEST_P(Validation, TheConvergenceMessageNamesTheThresholdOfTheScheme)
{
    const std::string message = ConvergenceMessage(1.25);
    EXPECT_NE(message.find("пороговое значение " + Sep("1,25") + ".\nМетод сходится при r < " + Sep("1,25") + "."),
              std::string::npos);
    EXPECT_EQ(ConvergenceMessage(0.5), ConvergenceMessage());
}

TEST_P(Validation, GridValuesReadWithTheLocaleSeparatorOnly)
{
    EXPECT_TRUE(GridValueReads(Sep("2,5")));
    EXPECT_TRUE(GridValueReads("1E-3"));
    EXPECT_FALSE(GridValueReads("abc"));
    EXPECT_FALSE(GridValueReads(""));
    EXPECT_FALSE(GridValueReads(GetParam() == ',' ? "2.5" : "2,5"));
    EXPECT_EQ(GridResetValue(), Sep("0,0"));
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, Validation, ::testing::Values(',', '.'));

TEST(ValidationTexts, CodeMessages)
{
    EXPECT_EQ(CodeMessage(1), "Ошибка: деление на ноль!");
    EXPECT_EQ(CodeMessage(2), "Неверный аргумент функции!");
    EXPECT_EQ(CodeMessage(3), "Выражение содержит синтаксическую ошибку!");
    EXPECT_EQ(CodeMessage(4), "Ошибка: 0 в степени 0!");
    for (int silent : {0, 7, -1})
        EXPECT_FALSE(CodeMessage(silent).has_value());
}

TEST(ValidationTexts, RIsShownInTenCharactersWithAPoint)
{
    SetDecimalSeparator(',');
    const std::pair<double, const char*> cases[] = {{0.1 / 30 / 0.04, "   0.08333"},
                                                    {-1, "  -1.00000"},
                                                    {7.5, "   7.50000"},
                                                    {12345.5, "12345.50000"},
                                                    {0.015625, "   0.01562"}};
    for (const auto& [r, text] : cases)
        EXPECT_EQ(FormatR(r), text);
    EXPECT_TRUE(RTooLarge(0.5));
    EXPECT_FALSE(RTooLarge(0.49999999999999994));
}

TEST(ValidationTexts, RKeepsThePointUnderACommaLocale)
{
    std::string shown;
    {
        const test::CommaNumericLocale comma;
        if (!comma.Built())
            GTEST_SKIP() << "localedef could not build ru_RU.UTF-8 (package locales)";
        EXPECT_EQ(std::localeconv()->decimal_point, std::string(","));
        shown = FormatR(7.5);
    }
    EXPECT_EQ(shown, "   7.50000");
}

TEST(ValidationTexts, KindReactionShowsTheControlsOfItsKind)
{
    const KindVisibility flux = KindControls(End::Left, 1);
    EXPECT_EQ(flux.show, (std::vector<std::string>{"Image36", "Image38", "cmbQ0", "Editk0", "BtnCrmu"}));
    EXPECT_EQ(flux.hide, (std::vector<std::string>{"Image13", "Image40", "cmbmu", "Edith0"}));
    const KindVisibility exchange = KindControls(End::Right, 2);
    EXPECT_EQ(exchange.show, (std::vector<std::string>{"Image37", "Image41", "cmbQL", "EdithL", "BtnCrnu"}));
    EXPECT_TRUE(KindControls(End::Left, 3).show.empty());
    EXPECT_TRUE(KindControls(End::Left, -1).hide.empty());
}

}  // namespace
}  // namespace teplo
