// The frame «Разностная схема» of the calculation page through the real widgets: the weight σ,
// its quick choices, the threshold beside r, the amplification factor and its verdict, and the
// refusal of «Применить» at the threshold of the weight unless an unstable run is allowed.

#include "form_laba_fixture.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/amplification_plot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// Compared whole with the recorded message, so the line break between its two sentences has to
// match as well.
const QString kSigmaMessage = QString::fromUtf8(
    "Недопустимое значение веса σ разностной схемы (допустимы значения от 0 до 1).\nИсправьте, пожалуйста.");

}  // namespace

// The fixture opens a fresh window before each test and each data row and closes it afterwards, so
// a weight or check mark set in one cannot reach the next.
class SchemePageTest : public QObject, protected FormLabaFixture {
    Q_OBJECT

private slots:
    // The comma must be in force before the first test: boxes are typed as "0,25" and labels are
    // expected as "1,4".
    void initTestCase() { teplo::SetDecimalSeparator(','); }
    void init()
    {
        Start();
        ShowLikeNew();
        // The σ box and its radio buttons are on the calculation page, which has to be the current
        // one for clicks, typing and focus to reach them.
        window->ShowPage(teplo::kPageRaschet);
    }
    void cleanup() { Finish(); }

    void theFrameShowsTheExplicitSchemeAtFirst()
    {
        QCOMPARE(Edit("Editsigma")->text(), QStringLiteral("0"));
        QVERIFY(Control<QRadioButton>(*window, "RadioSchemeExplicit")->isChecked());
        QCOMPARE(Control<QRadioButton>(*window, "RadioSchemeCrankNicolson")->text(),
                 QStringLiteral("Кранка — Николсон (σ = 0,5)"));
        QCOMPARE(Control<QLabel>(*window, "LabStability")->text(), QStringLiteral("схема устойчива при r < 0,5"));
        QCOMPARE(Control<QLabel>(*window, "LabAmplification")->text(), QStringLiteral("max |G| = 1"));
        QVERIFY(!Control<QCheckBox>(*window, "CheckUnstable")->isChecked());
        // «Остановиться при t = T» belongs to the mode of T and m.
        QVERIFY(!Shown("CheckStopAtT"));
        QTest::mouseClick(Control<QRadioButton>(*window, "RadioButton2"), Qt::LeftButton);
        QVERIFY(Shown("CheckStopAtT"));
    }

    void theWeightIsTypedOrChosen()
    {
        // Cleared by hand, so that the check below proves this one entry set the flag. The same is
        // done before the click on Crank-Nicolson.
        window->ParamsChanged = false;
        Type(Edit("Editsigma"), QStringLiteral("0,25"));
        Enter(Edit("Editsigma"));
        QCOMPARE(window->Experiment().sigma(), 0.25);
        QVERIFY(window->ParamsChanged);
        // The limit is r < 1/(2(1 − 2σ)): σ = 0 gives 0,5 and σ = 0,25 gives 1. From σ = 0,5
        // upwards there is no limit, hence the other wording after the next choice.
        QCOMPARE(Control<QLabel>(*window, "LabStability")->text(), QStringLiteral("схема устойчива при r < 1"));
        // 0,25 is none of the three quick choices, so the button checked before must be released
        // without another taking its place.
        for (const char* name : {"RadioSchemeExplicit", "RadioSchemeCrankNicolson", "RadioSchemeImplicit"})
            QVERIFY2(!Control<QRadioButton>(*window, name)->isChecked(), name);

        window->ParamsChanged = false;
        QTest::mouseClick(Control<QRadioButton>(*window, "RadioSchemeCrankNicolson"), Qt::LeftButton);
        QCOMPARE(Edit("Editsigma")->text(), QStringLiteral("0,5"));
        QCOMPARE(window->Experiment().sigma(), 0.5);
        QVERIFY(window->ParamsChanged);
        QVERIFY(Control<QRadioButton>(*window, "RadioSchemeCrankNicolson")->isChecked());
        QCOMPARE(Control<QLabel>(*window, "LabStability")->text(), QStringLiteral("схема устойчива при любом r"));

        // 2 lies outside 0 to 1: one message appears and the experiment stays at 0,5. The box
        // still holds the rejected text, focused and selected, so that the next typing replaces
        // it.
        Type(Edit("Editsigma"), QStringLiteral("2"));
        Enter(Edit("Editsigma"));
        QCOMPARE(recorder->Texts(), QStringList{kSigmaMessage});
        QCOMPARE(recorder->messages.front().caption, QStringLiteral("Ошибка"));
        QCOMPARE(window->Experiment().sigma(), 0.5);
        QCOMPARE(QApplication::focusWidget(), Edit("Editsigma"));
        QCOMPARE(Edit("Editsigma")->selectedText(), QStringLiteral("2"));
    }

    // L = 1, n = 10: r = 100·Δt.
    void applyRefusesAtTheThresholdOfTheWeight_data()
    {
        QTest::addColumn<QString>("sigma");
        QTest::addColumn<QString>("dt");
        QTest::addColumn<bool>("unstable");
        QTest::addColumn<double>("threshold");  // of the message; 0: none
        // The rows lie on both sides of each limit. Δt = 0,006 gives r = 0,6, over the explicit
        // 0,5; r = 0,9 passes with σ = 0,25, which shows that the limit follows the weight. The
        // last row repeats the first with the unstable run allowed.
        QTest::newRow("explicit, r = 0,6") << "0" << "0,006" << false << 0.5;
        QTest::newRow("explicit, r = 0,49") << "0" << "0,0049" << false << 0.0;
        QTest::newRow("σ = 0,25, r = 1,1") << "0,25" << "0,011" << false << 1.0;
        QTest::newRow("σ = 0,25, r = 0,9") << "0,25" << "0,009" << false << 0.0;
        QTest::newRow("Crank-Nicolson, r = 100") << "0,5" << "1" << false << 0.0;
        QTest::newRow("explicit, r = 0,6, allowed") << "0" << "0,006" << true << 0.0;
    }

    void applyRefusesAtTheThresholdOfTheWeight()
    {
        QFETCH(QString, sigma);
        QFETCH(QString, dt);
        QFETCH(bool, unstable);
        QFETCH(double, threshold);
        // The texts are set without Enter, so the click on the button has to take them from the
        // boxes itself.
        Edit("EditL")->setText(QStringLiteral("1"));
        Edit("Editn")->setText(QStringLiteral("10"));
        Edit("Editdeltat")->setText(dt);
        Edit("Editsigma")->setText(sigma);
        Control<QCheckBox>(*window, "CheckUnstable")->setChecked(unstable);
        // Leaving the calculation page first gives the last check its meaning: the refusal must
        // bring the user back to it.
        window->ShowPage(teplo::kPageProblem);
        QTest::mouseClick(Control<QPushButton>(*window, "BtnUpdateRaschetParams"), Qt::LeftButton);
        // The zero comes unchanged from the data row, so the exact comparison of doubles holds.
        if (threshold == 0) {
            QVERIFY(recorder->messages.isEmpty());
            return;
        }
        QCOMPARE(recorder->Texts(), QStringList{QString::fromStdString(teplo::ConvergenceMessage(threshold))});
        if (threshold == 0.5)  // word for word today's message
            QCOMPARE(recorder->Texts(), QStringList{QString::fromStdString(teplo::ConvergenceMessage())});
        QCOMPARE(window->PageControl().currentIndex(), teplo::kPageRaschet);
    }

    void theAmplificationFactorFollowsREveryWeightAndB()
    {
        auto* plot = Control<teplo::AmplificationPlot>(*window, "AmplificationPlot");
        auto* verdict = Control<QLabel>(*window, "LabAmplification");
        Edit("EditL")->setText(QStringLiteral("1"));
        Edit("Editn")->setText(QStringLiteral("10"));
        Edit("Editdeltat")->setText(QStringLiteral("0,006"));  // r = 0,6
        // Stands in for Enter after the three boxes were filled directly; the plot and the verdict
        // are read only after it.
        window->EditaaKeyPress(teplo::Sender::None());
        // At r = 0,6 the shortest wave has G = 1 − 4r = −1,4. The growth number in the middle of
        // the text is left unchecked; only the parts around it are compared.
        QVERIFY(verdict->text().startsWith(QStringLiteral("max |G| = 1,4; ошибка растёт в ")));
        QVERIFY(verdict->text().endsWith(QStringLiteral(" раз за 100 слоёв")));
        QVERIFY(plot->Verdict().unstableFrom.has_value());
        QCOMPARE(plot->Curve().back().g, 1.4 / (1 + 0.006));  // b = 1
        // b damps every mode alike: the curve falls, the verdict (taken with b = 0) stays.
        Type(Edit("Editb"), QStringLiteral("10"));
        Enter(Edit("Editb"));
        // The first point is the longest wave, whose factor without b is 1, so only the damping
        // remains: 1/1,06, about 0,943.
        QCOMPARE(plot->Curve().front().g, 1 / (1 + 10 * 0.006));
        QVERIFY(verdict->text().startsWith(QStringLiteral("max |G| = 1,4; ")));
        Type(Edit("Editsigma"), QStringLiteral("1"));
        Enter(Edit("Editsigma"));
        // With σ = 1 the shortest wave gets 1/(1 + 4r) = 1/3,4, about 0,29. The largest factor is
        // then the 1 of the longest wave, and no wave is unstable.
        QCOMPARE(verdict->text(), QStringLiteral("max |G| = 1"));
        QVERIFY(!plot->Verdict().unstableFrom.has_value());
        QVERIFY(recorder->messages.isEmpty());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it, or the
// Q_OBJECT members stay undefined at link time.
QTEST_MAIN(SchemePageTest)
#include "scheme_page_test.moc"
