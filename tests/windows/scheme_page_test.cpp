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
        // b = 1, Δt = 1/300: G(0) = 300/301, the largest.
        QCOMPARE(Control<QLabel>(*window, "LabAmplification")->text(), QStringLiteral("max |G| = 0,996678"));
        QVERIFY(!Control<QLabel>(*window, "LabRefusalNote")->isVisible());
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
        QTest::newRow("explicit, r = 0,6") << "0"
                                           << "0,006" << false << 0.5;
        QTest::newRow("explicit, r = 0,49") << "0"
                                            << "0,0049" << false << 0.0;
        QTest::newRow("σ = 0,25, r = 1,1") << "0,25"
                                           << "0,011" << false << 1.0;
        QTest::newRow("σ = 0,25, r = 0,9") << "0,25"
                                           << "0,009" << false << 0.0;
        QTest::newRow("Crank-Nicolson, r = 100") << "0,5"
                                                 << "1" << false << 0.0;
        QTest::newRow("explicit, r = 0,6, allowed") << "0"
                                                    << "0,006" << true << 0.0;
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
        window->EditaaKeyPress(teplo::Sender::None());
        // b = 1: G(π) = −1,4 / (1 + b·Δt), drawn with its sign and judged as drawn.
        QCOMPARE(plot->Curves().front().back().g, -1.4 / (1 + 0.006));
        QVERIFY(verdict->text().startsWith(QStringLiteral("max |G| = 1,39165; ошибка растёт в ")));
        QVERIFY(verdict->text().endsWith(QStringLiteral(" раз за 100 слоёв")));
        QCOMPARE(plot->Verdict().growing.size(), std::size_t{1});
        // b damps every mode alike: the curve falls and the verdict with it.
        Type(Edit("Editb"), QStringLiteral("10"));
        Enter(Edit("Editb"));
        QCOMPARE(plot->Curves().front().front().g, 1 / (1 + 10 * 0.006));
        QCOMPARE(plot->ExactCurve().front().g, std::exp(-10 * 0.006));
        QVERIFY(verdict->text().startsWith(QStringLiteral("max |G| = 1,32075; ")));
        Type(Edit("Editsigma"), QStringLiteral("1"));
        Enter(Edit("Editsigma"));
        QCOMPARE(verdict->text(), QStringLiteral("max |G| = 0,943396"));
        QVERIFY(plot->Verdict().growing.empty());
        QVERIFY(recorder->messages.isEmpty());
    }

    // b = 100, r = 2,5: every mode is damped, which the verdict says, while Start's refusal by
    // r* (without b) stands, which the line under the plot says.
    void theVerdictIsTheCurvesAndTheRefusalIsNoted()
    {
        auto* plot = Control<teplo::AmplificationPlot>(*window, "AmplificationPlot");
        Edit("Editb")->setText(QStringLiteral("100"));
        Edit("Editdeltat")->setText(QStringLiteral("0,1"));  // h = 0,2
        window->EditaaKeyPress(teplo::Sender::None());
        QCOMPARE(window->Experiment().GetR(), 2.5);
        QCOMPARE(Control<QLabel>(*window, "LabAmplification")->text(), QStringLiteral("max |G| = 0,818182"));
        QVERIFY(plot->Verdict().growing.empty());
        for (const teplo::FactorPoint& point : plot->Curves().front())
            QVERIFY(std::abs(point.g) < 1);
        auto* note = Control<QLabel>(*window, "LabRefusalNote");
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Пуск откажет: r ≥ r* = 0,5 (r* не учитывает b), а по G ни одна мода "
                                              "не растёт."));
        // Allowed, the run is not refused: nothing to note.
        Control<QCheckBox>(*window, "CheckUnstable")->setChecked(true);
        QVERIFY(!note->isVisible());
        Control<QCheckBox>(*window, "CheckUnstable")->setChecked(false);
        QVERIFY(note->isVisible());
        Edit("Editb")->setText(QStringLiteral("0"));
        Edit("Editdeltat")->setText(QStringLiteral("0,01"));  // r = 0,25: both say stable
        window->EditaaKeyPress(teplo::Sender::None());
        QVERIFY(!note->isVisible());
    }

    // The vertical axis spans every curve, |G| = 32 included, with at least three labelled ticks.
    void theAxisHoldsTheWholeCurveWithThreeTicks_data()
    {
        QTest::addColumn<QString>("sigma");
        QTest::addColumn<QString>("dt");
        QTest::addColumn<QString>("b");
        QTest::newRow("explicit, r = 8,25: G(π) = −32") << "0"
                                                        << "0,33"
                                                        << "0";
        QTest::newRow("explicit, r = 2,5, b = 100") << "0"
                                                    << "0,1"
                                                    << "100";
        QTest::newRow("Crank-Nicolson, r = 2,5") << "0,5"
                                                 << "0,1"
                                                 << "0";
        QTest::newRow("implicit, r = 2,5, b = 100") << "1"
                                                    << "0,1"
                                                    << "100";
        QTest::newRow("defaults") << "0"
                                  << "0,00333333333333333"
                                  << "1";
    }

    void theAxisHoldsTheWholeCurveWithThreeTicks()
    {
        QFETCH(QString, sigma);
        QFETCH(QString, dt);
        QFETCH(QString, b);
        Edit("Editsigma")->setText(sigma);
        Edit("Editdeltat")->setText(dt);
        Edit("Editb")->setText(b);
        window->EditaaKeyPress(teplo::Sender::None());
        QCoreApplication::processEvents();
        auto* plot = Control<teplo::AmplificationPlot>(*window, "AmplificationPlot");
        const teplo::ChartAxes axes = plot->Axes();
        QVERIFY2(axes.YTicks().size() >= 3, qPrintable(QString::number(axes.YTicks().size())));
        const QRectF frame = axes.Plot().adjusted(-0.5, -0.5, 0.5, 0.5);
        std::vector<std::vector<teplo::FactorPoint>> curves = plot->Curves();
        curves.push_back(plot->ExactCurve());
        for (const auto& curve : curves)
            for (const teplo::FactorPoint& point : curve)
                QVERIFY2(frame.contains(axes.PixelX(point.phi / M_PI), axes.PixelY(point.g)),
                         qPrintable(QString::number(point.g)));
        for (double level : {-1.0, 1.0})
            QVERIFY(frame.contains(axes.PixelX(0.5), axes.PixelY(level)));
        if (sigma == QStringLiteral("0") && b == QStringLiteral("0"))
            QCOMPARE(plot->Curves().front().back().g, -32.0);
    }

    // Several schemes side by side: a curve each, the axis spanning them all, the verdict the
    // first one's.
    void thePlotTakesACurvePerScheme()
    {
        teplo::AmplificationPlot plot;
        plot.resize(300, 240);
        const teplo::SchemeCurve explicitScheme{0, QStringLiteral("σ = 0"), Qt::darkGreen},
            crankNicolson{0.5, QStringLiteral("σ = 0,5"), Qt::blue}, implicit{1, QStringLiteral("σ = 1"), Qt::red};
        plot.SetSchemes(2.5, 0, {crankNicolson, explicitScheme, implicit});
        QCOMPARE(plot.Curves().size(), std::size_t{3});
        QVERIFY(plot.Verdict().growing.empty());    // Crank–Nicolson's
        QCOMPARE(plot.Curves()[1].back().g, -9.0);  // 1 − 4r
        const teplo::ChartAxes axes = plot.Axes();
        QVERIFY(axes.PixelY(-9) <= axes.Plot().bottom() && axes.PixelY(-9) >= axes.Plot().top());
        plot.SetSchemes(2.5, 0, {explicitScheme, crankNicolson, implicit});
        QCOMPARE(plot.Verdict().growing.size(), std::size_t{1});
        QCOMPARE(plot.Verdict().maxG, 9.0);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it, or the
// Q_OBJECT members stay undefined at link time.
QTEST_MAIN(SchemePageTest)
#include "scheme_page_test.moc"
