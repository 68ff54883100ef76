// «Сравнить схемы» through the real windows: the tick proposing the other weights, a curve and a
// legend entry per scheme, each the curve of its weight run alone, the legend's errors against U
// or the experiment's curve, the error curves of «Анализ решения», Pause, «Шаг», Stop, «Слоёв
// за такт» and the stop at T acting on all, an unstable or unreadable weight refused before the
// run, the controls disabled while it runs, and the section of the experiment file.

#include "main_form_fixture.h"

#include "analysis/scheme_comparison.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/stability.h"
#include "results/analysis_views.h"
#include "results/report_entries.h"
#include "windows/experiment_window/amplification_plot.h"
#include "windows/experiment_window/analysis_window.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_comparison.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/series_plot_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>

using teplo::Box;
using teplo::TFormLaba;

namespace {

template <class T>
T* Find(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window with one experiment shown on its chart page, its timer held when it runs.
class Session {
public:
    Session()
    {
        window = s.New();
        window->resize(900, 600);
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
    }

    QCheckBox* CompareBox() const { return Find<QCheckBox>(window, "CheckCompare"); }
    QLineEdit* Weight(int k) const
    {
        return Find<QLineEdit>(window, k == 1 ? "EditCompareSigma1" : "EditCompareSigma2");
    }

    // Typed into an entry box and confirmed, as the user would.
    void Type(Box box, const QString& text)
    {
        auto* edit = Find<QLineEdit>(window, teplo::BoxName(box).data());
        edit->setText(text);
        window->EditaaKeyPress(teplo::Sender::Entry(box));
    }
    void TypeWeight(int k, const QString& text)
    {
        Weight(k)->setText(text);
        QTest::keyClick(Weight(k), Qt::Key_Return);
    }

    void Start()
    {
        s.form.ItemStartClick();
        window->Timer().stop();
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick(window);
    }
    void PerTick(const char* layers)
    {
        auto* combo = Find<QComboBox>(window, "ComboLayersPerTick");
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(layers)));
    }

    const teplo::SchemeComparison& Models() const { return window->Comparison().Models(); }

    // u of the weight's scheme run alone from the window's entries, as many layers as shown.
    std::vector<double> Alone(const std::string& sigma) const
    {
        teplo::StudySource source = teplo::SourceOf(window->Entries(), window->Params());
        source.boxes.SetText(Box::Editsigma, sigma);
        teplo::TExperiment model(source.params);
        teplo::ValidateEntries(source.boxes, model, teplo::Sender::None());
        int code = 0;
        model.InitLayers(code);
        teplo::LayerRun run(model);
        run.Start();
        while (run.layer() < window->LayerNumber())
            run.Next();
        std::vector<double> u;
        teplo::CurrentValues(model, u);
        return u;
    }

    static std::vector<double> Ys(const QList<QPointF>& points)
    {
        std::vector<double> ys;
        for (const QPointF& p : points)
            ys.push_back(p.y());
        return ys;
    }

    MainFormSession s;
    TFormLaba* window = nullptr;
};

QString Name(double sigma) { return QString::fromStdString(teplo::SchemeName(sigma)); }

}  // namespace

class CompareTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void theTickProposesTheOtherWeightsAndEachCurveIsItsWeightAlone()
    {
        Session c;
        QVERIFY(!c.window->Chart().LegendShown());
        QTest::mouseClick(c.CompareBox(), Qt::LeftButton, {}, QPoint(4, c.CompareBox()->height() / 2));
        QVERIFY(c.CompareBox()->isChecked());
        QCOMPARE(c.Weight(1)->text(), QStringLiteral("0,5"));
        QCOMPARE(c.Weight(2)->text(), QStringLiteral("1"));
        // Stopped, the chart shows them at once: all three start from u(x,0).
        QCOMPARE(c.window->Chart().ComparedCount(), std::size_t{2});
        QCOMPARE(c.Ys(c.window->Chart().Compared(0)), c.Ys(c.window->Chart().Curve()));
        QCOMPARE(c.window->Chart().LegendTexts(),
                 (QStringList{Name(0) + QStringLiteral(", u₀"), Name(0.5) + QStringLiteral("\nmax|u − u₀| = 0"),
                              Name(1) + QStringLiteral("\nmax|u − u₀| = 0")}));

        c.Start();
        QCOMPARE(c.window->DemoState, teplo::kDemoRunning);
        c.Ticks(12);
        QCOMPARE(c.window->LayerNumber(), 12);
        QCOMPARE(c.window->Chart().Title(), teplo::TimeTitle(c.window->Experiment().t(), 12));
        QCOMPARE(c.Ys(c.window->Chart().Curve()), c.Alone("0"));
        QCOMPARE(c.Ys(c.window->Chart().Compared(0)), c.Alone("0,5"));
        QCOMPARE(c.Ys(c.window->Chart().Compared(1)), c.Alone("1"));
        // The legend gives each compared scheme its max difference from the experiment's curve.
        QStringList legend{Name(0) + QStringLiteral(", u₀")};
        const std::vector<double> own = c.Alone("0");
        for (const char* sigma : {"0,5", "1"}) {
            const std::vector<double> other = c.Alone(sigma);
            double most = 0;
            for (std::size_t i = 0; i < own.size(); ++i)
                most = std::max(most, std::abs(other[i] - own[i]));
            QVERIFY(most > 0);
            legend << Name(*teplo::ReadReal(sigma)) + QStringLiteral("\nmax|u − u₀| = ") +
                          teplo::ErrorFigure(most, ',');
        }
        QCOMPARE(c.window->Chart().LegendTexts(), legend);
        QVERIFY(c.s.messages.messages.isEmpty());

        // Unticked, the chart is the experiment's alone again.
        c.s.form.ItemStopClick();
        QTest::mouseClick(c.CompareBox(), Qt::LeftButton, {}, QPoint(4, c.CompareBox()->height() / 2));
        QCOMPARE(c.window->Chart().ComparedCount(), std::size_t{0});
        QVERIFY(!c.window->Chart().LegendShown());
    }

    void withUEachSchemesErrorIsInTheLegendAndInTheAnalysis()
    {
        Session c;
        auto* exact = Find<QComboBox>(c.window, "cmbU");
        exact->setEditText(QStringLiteral("exp(-t)*(1+x/10)+0,5"));
        c.window->EditaaKeyPress(teplo::Sender::Entry(Box::cmbU));
        c.CompareBox()->click();
        c.Start();
        c.window->Results().ShowAnalysis();
        c.Ticks(6);
        const double t = c.window->Experiment().t();
        std::vector<double> x, U;
        for (std::int32_t i = 0; i < c.window->Experiment().GetCount(); ++i) {
            x.push_back(i * c.window->Experiment().h());
            U.push_back(std::exp(-t) * (1 + x.back() / 10) + 0.5);
        }
        QStringList legend;
        for (const char* sigma : {"0", "0,5", "1"}) {
            const teplo::LayerError error = teplo::ErrorAgainst(x, c.Alone(sigma), U, c.window->Experiment().h());
            legend << Name(*teplo::ReadReal(sigma)) + QStringLiteral("\nmax|u − U| = ") +
                          teplo::ErrorFigure(error.max, ',');
        }
        // U dashed after them; the title gives the layer alone.
        legend << QStringLiteral("U(x,t), точное");
        QCOMPARE(c.window->Chart().LegendTexts(), legend);
        QCOMPARE(c.window->Chart().Title(), teplo::TimeTitle(t, 6));

        teplo::AnalysisWindow* analysis = c.window->Results().Analysis().Window();
        QVERIFY(analysis);
        const teplo::SeriesPlot plot = analysis->PlotOf(teplo::AnalysisView::Error);
        QStringList names;
        for (const teplo::PlotCurve& curve : plot.curves)
            names << curve.name;
        QCOMPARE(names,
                 (QStringList{QStringLiteral("max |u − U|, ") + Name(0), QStringLiteral("L2-норма u − U, ") + Name(0),
                              QStringLiteral("max |u − U|, ") + Name(0.5), QStringLiteral("max |u − U|, ") + Name(1)}));
        for (const teplo::PlotCurve& curve : plot.curves)
            QCOMPARE(curve.points.size(), std::size_t{7});  // layer 0 and the six computed
        const teplo::LayerError last = teplo::ErrorAgainst(x, c.Alone("1"), U, c.window->Experiment().h());
        QCOMPARE(plot.curves[3].points.back().y(), last.max);
        QVERIFY(plot.curves[2].colour != plot.curves[3].colour);
        QVERIFY(plot.curves[2].colour != plot.curves[0].colour && plot.curves[2].colour != plot.curves[1].colour);
        // The report names the schemes compared.
        bool named = false;
        for (const teplo::ReportRow& row : teplo::ExperimentEntries(c.window->Experiment(), c.window->Entries()))
            named = named ||
                    (row.name == "Сравнение схем" && row.value == teplo::SchemeName(0.5) + ", " + teplo::SchemeName(1));
        QVERIFY(named);
    }

    void theAmplificationPlotDrawsTheGOfEachComparedScheme()
    {
        Session c;
        const auto* plot = Find<teplo::AmplificationPlot>(c.window, "AmplificationPlot");
        QCOMPARE(plot->Curves().size(), std::size_t{1});
        QTest::mouseClick(c.CompareBox(), Qt::LeftButton, {}, QPoint(4, c.CompareBox()->height() / 2));
        QCOMPARE(plot->Curves().size(), std::size_t{3});
        // Each curve is its weight's G at the experiment's r; the verdict stays the scheme's own.
        const double r = c.window->Experiment().GetR(), bDt = c.window->Experiment().b() * c.window->Experiment().dt();
        const double weights[] = {0, 0.5, 1};
        for (std::size_t k = 0; k < 3; ++k) {
            const teplo::FactorPoint& last = plot->Curves()[k].back();
            QCOMPARE(last.g, teplo::AmplificationFactor(r, weights[k], bDt, last.phi));
        }
        // A weight typed anew, as the window writes it, and one emptied: the plot and the chart follow.
        c.TypeWeight(2, QStringLiteral("0,3"));
        QCOMPARE(plot->Curves()[2].back().g, teplo::AmplificationFactor(r, 0.3, bDt, plot->Curves()[2].back().phi));
        c.TypeWeight(2, QString());
        QCOMPARE(plot->Curves().size(), std::size_t{2});
        QCOMPARE(c.window->Chart().ComparedCount(), std::size_t{1});
        QTest::mouseClick(c.CompareBox(), Qt::LeftButton, {}, QPoint(4, c.CompareBox()->height() / 2));
        QCOMPARE(plot->Curves().size(), std::size_t{1});
    }

    void pauseStepStopTheLayersPerTickAndTheStopAtTActOnAll()
    {
        Session c;
        c.CompareBox()->click();
        c.PerTick("10");
        c.Start();
        c.Ticks(1);
        QCOMPARE(c.window->LayerNumber(), 10);
        for (std::size_t k = 0; k < 2; ++k)
            QCOMPARE(c.Models().Model(k).t(), c.window->Experiment().t());
        c.s.form.ItemPauseClick();
        c.s.form.ItemStepClick();
        QCOMPARE(c.window->LayerNumber(), 11);
        QCOMPARE(c.Ys(c.window->Chart().Compared(1)), c.Alone("1"));
        c.s.form.ItemStopClick();
        QCOMPARE(c.Models().Model(0).t(), 0.0);
        QCOMPARE(c.Ys(c.window->Chart().Compared(0)), c.Ys(c.window->Chart().Curve()));

        // T 0,1 in m = 30 steps, 20 layers a tick: every scheme pauses at layer 30.
        c.window->ShowPage(teplo::kPageRaschet);
        QTest::mouseClick(Find<QRadioButton>(c.window, "RadioButton2"), Qt::LeftButton);
        Find<QCheckBox>(c.window, "CheckStopAtT")->setChecked(true);
        c.window->EditaaKeyPress(teplo::Sender::None());
        c.s.form.ItemParamProblemClick(c.s.Item("ItemRaschet"));
        c.PerTick("20");
        c.Start();
        c.Ticks(2);
        QCOMPARE(c.window->DemoState, teplo::kDemoPaused);
        QCOMPARE(c.window->LayerNumber(), 30);
        for (std::size_t k = 0; k < 2; ++k)
            QCOMPARE(c.Models().Model(k).t(), c.window->Experiment().t());
        QCOMPARE(c.Ys(c.window->Chart().Compared(0)), c.Alone("0,5"));
        // Running or paused, the choice cannot change.
        QVERIFY(!c.CompareBox()->isEnabled());
        QVERIFY(!c.Weight(1)->isEnabled());
        c.s.form.ItemStopClick();
        QVERIFY(c.CompareBox()->isEnabled() && c.Weight(2)->isEnabled());
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    // r = 0,6 with the implicit scheme: the explicit one compared is refused before the run, or
    // allowed and paused by its own guard.
    void anUnstableWeightIsRefusedBeforeTheRunOrRunUnderItsGuard()
    {
        Session c;
        c.window->ShowPage(teplo::kPageProblem);
        c.Type(Box::EditL, QStringLiteral("1"));
        c.window->ShowPage(teplo::kPageRaschet);
        c.Type(Box::Editn, QStringLiteral("10"));
        c.Type(Box::Editdeltat, QStringLiteral("0,006"));
        c.Type(Box::Editsigma, QStringLiteral("1"));
        c.s.form.ItemParamProblemClick(c.s.Item("ItemRaschet"));
        c.CompareBox()->click();
        QCOMPARE(c.Weight(1)->text(), QStringLiteral("0"));
        c.TypeWeight(2, QString());
        const double r = c.window->Experiment().GetR();
        c.s.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.s.form));
        c.Start();
        QCOMPARE(c.s.messages.Texts(), QStringList{QString::fromStdString(teplo::ComparedUnstableMessage(0, r, 0.5))});
        QCOMPARE(c.s.messages.messages.front().caption, QStringLiteral("Ошибка"));
        QCOMPARE(c.window->DemoState, teplo::kDemoStopped);
        QCOMPARE(c.window->LayerNumber(), 0);
        QCOMPARE(QApplication::focusWidget(), c.Weight(1));
        c.s.messages.Clear();

        c.window->ShowPage(teplo::kPageRaschet);
        Find<QCheckBox>(c.window, "CheckUnstable")->setChecked(true);
        c.s.form.ItemParamProblemClick(c.s.Item("ItemRaschet"));
        c.PerTick("1000");
        c.Start();
        QCOMPARE(c.window->DemoState, teplo::kDemoRunning);
        c.Ticks(1);
        QCOMPARE(c.s.messages.Texts(), QStringList{QString::fromStdString(teplo::ComparedGrowthMessage(0, r))});
        QCOMPARE(c.window->DemoState, teplo::kDemoPaused);
        QVERIFY(c.window->LayerNumber() < 1000);
        // The implicit scheme's own curve stays bounded; the explicit one grew past its guard.
        QCOMPARE(c.Ys(c.window->Chart().Compared(0)), c.Alone("0"));
        for (const QPointF& p : c.window->Chart().Curve())
            QVERIFY(std::abs(p.y()) <= 1);
    }

    void aWeightThatDoesNotReadIsSaidAndRefusesTheRun()
    {
        Session c;
        c.CompareBox()->click();
        c.TypeWeight(1, QStringLiteral("1,5"));
        QCOMPARE(c.s.messages.Texts(), QStringList{QString::fromUtf8(teplo::kComparedWeightMessage)});
        QCOMPARE(c.Weight(1)->text(), QStringLiteral("1,5"));
        c.s.messages.Clear();
        c.Start();
        QCOMPARE(c.s.messages.Texts(), QStringList{QString::fromUtf8(teplo::kComparedWeightMessage)});
        QCOMPARE(c.window->DemoState, teplo::kDemoStopped);
        // A weight as typed is shown in the real form; an empty box compares none.
        c.s.messages.Clear();
        c.TypeWeight(1, QStringLiteral("0,50"));
        QCOMPARE(c.Weight(1)->text(), QStringLiteral("0,5"));
        c.TypeWeight(2, QStringLiteral(" "));
        QCOMPARE(c.window->Chart().ComparedCount(), std::size_t{1});
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    void theFileKeepsTheChoiceInItsSectionWhileTicked()
    {
        QTemporaryDir folder;
        Session c;
        c.s.chosen = folder.filePath(QStringLiteral("compare.etp"));
        c.s.form.ItemSaveExperClick();
        const QByteArray plain = FileBytes(c.s.chosen);
        QVERIFY(!plain.contains("[Compare]"));
        c.CompareBox()->click();
        QVERIFY(c.window->HasUnsavedWork());
        c.TypeWeight(2, QStringLiteral("0,25"));
        c.s.form.ItemSaveExperClick();
        QVERIFY(FileBytes(c.s.chosen).endsWith("[Compare]\r\non=1\r\nsigma1=0,5\r\nsigma2=0,25\r\n"));
        c.s.form.ItemLoadExperClick();
        TFormLaba* opened = c.s.form.ActiveExperiment();
        QVERIFY(opened != c.window);
        QCOMPARE(opened->Entries().Comparison(), (teplo::ComparisonEntries{true, {"0,5", "0,25"}}));
        // Unticked, the file is as it was.
        Find<QCheckBox>(opened, "CheckCompare")->click();
        c.s.form.ItemSaveExperClick();
        QCOMPARE(FileBytes(c.s.chosen), plain);
        QVERIFY(c.s.messages.messages.isEmpty());
    }
};

QTEST_MAIN(CompareTest)
#include "compare_test.moc"
