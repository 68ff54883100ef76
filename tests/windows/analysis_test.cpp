// The check of a solution through the real windows: the exact solution U dashed beside the curve
// and its error in the chart's title, an evaluation error of U that stops nothing, the three
// views of the window «Анализ решения» that start afresh on Stop, and the convergence study in
// its dialog on a worker thread, its cancel and its table; U kept in the experiment file.

#include "main_form_fixture.h"

#include "analysis/layer_measures.h"
#include "analysis/study_memory.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "results/analysis_views.h"
#include "results/study_pictures.h"
#include "windows/experiment_window/analysis_window.h"
#include "windows/experiment_window/convergence_dialog.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/series_plot_view.h"
#include "windows/experiment_window/stencil_probe.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QValueAxis>

#include <cmath>

using teplo::AnalysisView;
using teplo::Box;
using teplo::RunAnalysis;
using teplo::TFormLaba;

namespace {

const QString kExactName = QStringLiteral("U(x,t), точное");

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window with one experiment: its entries typed into their boxes as the user would, the
// demonstration started on the chart page and its timer held, so that the test ticks it.
class Session {
public:
    explicit Session(std::initializer_list<std::pair<Box, QString>> entries = {})
    {
        window = s.New();
        window->resize(800, 560);
        for (const auto& [box, text] : entries)
            Type(box, text);
        Start();
    }

    // Typed into its box and confirmed with Enter, its page brought to the front.
    void Type(Box box, const QString& text)
    {
        QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(teplo::BoxName(box)));
        window->PageControl().setCurrentWidget(PageOf(control));
        control->setFocus(Qt::TabFocusReason);
        window->Entries().SetText(box, "");
        QTest::keyClicks(control, text);
        QTest::keyClick(control, Qt::Key_Return);
    }

    QWidget* PageOf(QWidget* control) const
    {
        for (int page = 0; page < window->PageControl().count(); ++page)
            if (window->PageControl().widget(page)->isAncestorOf(control))
                return window->PageControl().widget(page);
        return nullptr;
    }

    void Start()
    {
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        s.form.ItemStartClick();
        window->Timer().stop();
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick(window);
    }

    QAction* Command(const char* name) const
    {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            qFatal("no command %s", name);
        return action;
    }

    const teplo::ReferenceLine* ExactLine() const
    {
        for (const teplo::ReferenceLine& line : Chart().References())
            if (line.name == kExactName)
                return &line;
        return nullptr;
    }

    teplo::DemoChart& Chart() const { return window->Chart(); }
    teplo::DemoAnalysis& Analysis() const { return window->Results().Analysis(); }
    const RunAnalysis& Views() const { return Analysis().Analysis(); }
    teplo::TExperiment& Experiment() const { return window->Experiment(); }

    MainFormSession s;
    TFormLaba* window = nullptr;
    QTemporaryDir folder;
};

// U = e^(−t) (1 + x/10) + 5 on the default rod: far above the curve, so that a range it moved
// would show.
const QString kHighExact = QStringLiteral("exp(-t)*(1+x/10)+5");

double HighExact(double x, double t) { return std::exp(-t) * (1 + x / 10) + 5; }

template <class T>
T* Find(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

}  // namespace

class AnalysisTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    // Without U the chart is as it always was: no reference, no legend, the time alone.
    void withoutUNothingChanges()
    {
        Session c;
        c.Ticks(5);
        QVERIFY(c.Chart().References().empty());
        QVERIFY(!c.Chart().LegendShown());
        QCOMPARE(c.Chart().Title(), teplo::TimeTitle(c.Experiment().t(), 5));
        QVERIFY(c.Views().Errors().Empty());
        QCOMPARE(c.Views().Heat().Size(), 6u);
    }

    void uIsDrawnDashedAndTheErrorTitled()
    {
        Session c({{Box::cmbU, kHighExact}});
        QVERIFY(c.Experiment().HasExact());
        const teplo::ValueRange before = c.Chart().YRange();
        c.Ticks(7);
        const double t = c.Experiment().t();
        const teplo::ReferenceLine* line = c.ExactLine();
        QVERIFY(line);
        QCOMPARE(line->style, Qt::DashLine);
        QVERIFY(c.Chart().LegendShown());
        // Through every node and between them, at the time of the layer drawn.
        QVERIFY(line->points.size() > c.Experiment().GetCount());
        for (const QPointF& p : line->points)
            QVERIFY(std::abs(p.y() - HighExact(p.x(), t)) < 1e-12);
        // No series, no range: the axis still ends far below U.
        QCOMPARE(c.Chart().YRange().max, before.max);
        QVERIFY(c.Chart().YRange().max < 5);

        std::vector<double> x, u, exact;
        for (std::int32_t i = 0; i < c.Experiment().GetCount(); ++i) {
            x.push_back(i * c.Experiment().h());
            u.push_back(c.Experiment().GetCur(i));
            exact.push_back(HighExact(x.back(), t));
        }
        const teplo::LayerError error = teplo::ErrorAgainst(x, u, exact, c.Experiment().h());
        QCOMPARE(c.Chart().Title(), teplo::TimeTitle(t, 7) + QStringLiteral("   ") + teplo::LayerErrorText(error, ','));
        QCOMPARE(error.at, 10.0);  // U − u is largest at x = L
        QCOMPARE(c.Views().Errors().Size(), 8u);
        QVERIFY(std::abs(c.Views().Errors().Value(7, RunAnalysis::kErrorMax) - error.max) < 1e-12);
    }

    // ln(t − 0,05) has no value before t = 0,05: the run goes on, the title says why.
    void anEvaluationErrorOfUDoesNotStopTheRun()
    {
        Session c({{Box::cmbU, QStringLiteral("ln(t-0,05)")}});
        c.Ticks(3);
        QCOMPARE(c.window->DemoState, teplo::kDemoRunning);
        QVERIFY(c.s.messages.messages.isEmpty());
        QVERIFY(c.Chart().Title().endsWith(QStringLiteral("   U не вычисляется: Неверный аргумент функции!")));
        QVERIFY(!c.ExactLine());
        QVERIFY(c.Views().Errors().Empty());
        c.Ticks(20);  // t passes 0,05
        QVERIFY(c.Experiment().t() > 0.05);
        QVERIFY(c.Chart().Title().contains(QStringLiteral("max|u − U| = ")));
        QVERIFY(c.ExactLine());
        QVERIFY(!c.Views().Errors().Empty());
        QCOMPARE(c.window->DemoState, teplo::kDemoRunning);
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    // A U without a value at x = 0 alone is drawn and measured at the other nodes, and says how
    // many it left out.
    void aUWithoutAValueAtSomeNodesIsKeptAtTheOthers()
    {
        Session c({{Box::cmbU, QStringLiteral("x/x")}});
        c.Ticks(2);
        QVERIFY(c.s.messages.messages.isEmpty());
        QVERIFY2(c.Chart().Title().contains(QStringLiteral("max|u − U| = ")), qPrintable(c.Chart().Title()));
        QVERIFY2(c.Chart().Title().endsWith(QStringLiteral(", узлов без U: 1 из 51")), qPrintable(c.Chart().Title()));
        QVERIFY(c.ExactLine());
        QVERIFY(!c.Views().Errors().Empty());
    }

    void theThreeViewsFollowTheRunAndStartAfreshOnStop()
    {
        Session c({{Box::cmbU, kHighExact}});
        c.Command("ItemAnalysis")->trigger();
        teplo::AnalysisWindow* window = c.Analysis().Window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(Find<QTabWidget>(window, "AnalysisViews")->count(), 3);
        c.Ticks(9);
        for (const teplo::ThinnedSeries* series : {&c.Views().Errors(), &c.Views().Points(), &c.Views().Heat()})
            QCOMPARE(series->Size(), 10u);
        // Drawn at the window's next redraw, each view with its own curves and axis titles.
        auto* heat = Find<teplo::SeriesPlotView>(window, "PlotHeat");
        window->ShowView(AnalysisView::Heat);
        QTRY_COMPARE(heat->Plot().curves.size(), std::size_t{1});
        QCOMPARE(heat->Plot().curves[0].points.size(), std::size_t{10});
        QCOMPARE(heat->Plot().xTitle, QStringLiteral("t"));
        window->ShowView(AnalysisView::Point);
        auto* point = Find<teplo::SeriesPlotView>(window, "PlotPoint");
        QTRY_COMPARE(point->Plot().curves.size(), std::size_t{2});  // u(x₀, t) and U(x₀, t)
        window->ShowView(AnalysisView::Error);
        Find<QCheckBox>(window, "CheckLogError")->setChecked(true);
        QVERIFY(Find<teplo::SeriesPlotView>(window, "PlotError")->Plot().yLog);

        c.s.form.ItemStopClick();
        for (const teplo::ThinnedSeries* series : {&c.Views().Errors(), &c.Views().Points(), &c.Views().Heat()}) {
            QCOMPARE(series->Size(), 1u);  // the initial layer drawn again
            QCOMPARE(series->T(0), 0.0);
        }
        c.Start();
        c.Ticks(2);
        QCOMPARE(c.Views().Heat().Size(), 3u);
        window->close();
    }

    // x₀ by its box or by a click on the chart while its view asks for one; the run so far is told
    // from its history.
    void thePointIsTypedOrClicked()
    {
        Session c({{Box::cmbU, kHighExact}});
        c.Ticks(6);
        QCOMPARE(c.Views().Point(), 5.0);  // L/2 at first
        c.s.form.ItemParamProblemClick(c.s.Item("ItemRaschet"));
        c.Command("ItemAnalysis")->trigger();
        teplo::AnalysisWindow* window = c.Analysis().Window();
        window->ShowView(AnalysisView::Point);
        auto* box = Find<QLineEdit>(window, "EditPointX");
        QCOMPARE(box->text(), QStringLiteral("5"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("2,5"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(c.Views().Point(), 2.5);
        QCOMPARE(c.Views().Points().Size(), 7u);
        // u between the nodes x = 2,4 and 2,6; U at the point itself.
        const double u = (c.Experiment().GetCur(12) + c.Experiment().GetCur(13)) / 2;
        QVERIFY(std::abs(c.Views().Points().Value(6, RunAnalysis::kPointU) - u) < 1e-12);
        QVERIFY(std::abs(c.Views().Points().Value(6, RunAnalysis::kPointExact) - HighExact(2.5, c.Experiment().t())) <
                1e-12);

        for (const char* bad : {"abc", "20"}) {
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(bad));
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE(c.s.messages.messages.size(), 2);
        QCOMPARE(c.s.messages.messages[0].caption, QStringLiteral("Ошибка"));
        QCOMPARE(c.s.messages.messages[0].text,
                 QStringLiteral("Недопустимое значение точки наблюдения x₀.\nИсправьте, пожалуйста."));
        QCOMPARE(c.s.messages.messages[1].text,
                 QStringLiteral("Точка наблюдения должна лежать на стержне: 0 ≤ x₀ ≤ 10.\nИсправьте, пожалуйста."));
        QCOMPARE(c.Views().Point(), 2.5);

        // A click on the node at x = 7, paused: its stencil and nothing else; x₀ takes a click only
        // while its view asks for one, and then the click shows no stencil.
        c.s.form.PauseDemo(*c.window);
        c.Chart().resize(800, 500);
        QCoreApplication::processEvents();
        auto* probe = c.Chart().findChild<teplo::StencilProbe*>();
        const QPoint node = c.Chart().mapFromScene(c.Chart().PositionOf(c.Chart().Curve()[35]));
        QTest::mouseClick(c.Chart().viewport(), Qt::LeftButton, {}, node);
        QVERIFY(probe->Shown().startsWith(QStringLiteral("Узел i = 35")));
        QCOMPARE(c.Views().Point(), 2.5);
        auto* pick = Find<QPushButton>(window, "BtnPickPoint");
        for (const bool viewLeft : {true, false}) {
            pick->click();
            QVERIFY(c.Chart().AskingPoint());
            if (viewLeft) {  // another view asks for nothing
                window->ShowView(AnalysisView::Error);
                QVERIFY(!pick->isChecked() && !c.Chart().AskingPoint());
                window->ShowView(AnalysisView::Point);
            }
        }
        QTest::mouseClick(c.Chart().viewport(), Qt::LeftButton, {}, node);
        QVERIFY2(std::abs(c.Views().Point() - 7) < 0.05, qPrintable(QString::number(c.Views().Point())));
        QVERIFY(probe->Shown().isEmpty());
        QVERIFY(!pick->isChecked() && !c.Chart().AskingPoint());
        QCOMPARE(box->text(), QString::fromStdString(teplo::RealForm(c.Views().Point())));
        window->close();
    }

    void aViewIsSavedAsAPictureAndExportedAsCsv()
    {
        Session c({{Box::cmbU, kHighExact}});
        c.Ticks(4);
        c.Command("ItemAnalysis")->trigger();
        teplo::AnalysisWindow* window = c.Analysis().Window();
        window->ShowView(AnalysisView::Error);
        c.s.chosen = c.folder.filePath(QStringLiteral("error.csv"));
        Find<QPushButton>(window, "BtnExportView")->click();
        const QStringList lines = QString::fromUtf8(FileBytes(c.s.chosen)).split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("# Погрешность"));
        QCOMPARE(lines[1], QStringLiteral("t;max |u − U|;L2-норма u − U"));
        QCOMPARE(lines.size(), 2 + 5 + 1);
        const QStringList last = lines[6].split(QLatin1Char(';'));
        QCOMPARE(teplo::ReadReal(last[0].toStdString()), c.Experiment().t());
        QCOMPARE(teplo::ReadReal(last[1].toStdString()), c.Views().Errors().Value(4, RunAnalysis::kErrorMax));

        c.s.chosen = c.folder.filePath(QStringLiteral("heat"));
        window->ShowView(AnalysisView::Heat);
        Find<QPushButton>(window, "BtnSaveViewPicture")->click();
        const QImage picture(c.folder.filePath(QStringLiteral("heat.png")));
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= window->PlotSize().width());
        QVERIFY(c.s.messages.messages.isEmpty());

        // Into the report go the views with a curve: here all three.
        teplo::ReportInput input;
        c.Analysis().AddToReport(input);
        QStringList headings;
        for (const teplo::ReportPicture& p : input.pictures)
            headings << p.heading;
        QCOMPARE(headings, QStringList({"Анализ решения: Погрешность", "Анализ решения: Точка наблюдения",
                                        "Анализ решения: Теплосодержание"}));
        window->close();
    }

    void theStudyRunsOnAWorkerWithItsTableAndPlot()
    {
        Session c;
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        QVERIFY(dialog && dialog->isVisible());
        // Not run yet, the study goes up to 1; «Δt ∝ h» is no rule for the explicit scheme.
        QCOMPARE(Find<QLineEdit>(dialog, "EditStudyTime")->text(), QStringLiteral("1"));
        auto* rules = Find<QComboBox>(dialog, "ComboRefine");
        const auto dtWithH = [&] { return qobject_cast<QStandardItemModel*>(rules->model())->item(1)->isEnabled(); };
        QVERIFY(!dtWithH());
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(3);
        QVERIFY(!dtWithH());

        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QVERIFY(dialog->Running());
        QVERIFY(Find<QPushButton>(dialog, "BtnStudyCancel")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        QVERIFY(dialog->Result());
        // Richardson's estimate: the finest of three levels gives no row.
        auto* table = Find<QTableWidget>(dialog, "StudyTable");
        QCOMPARE(table->rowCount(), 2);
        const teplo::TextTable expected = teplo::StudyTable(*dialog->Result(), ',');
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < table->columnCount(); ++col)
                QCOMPARE(table->item(r, col)->text(), expected.rows[static_cast<std::size_t>(r)][col]);
        QCOMPARE(table->item(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(Find<QProgressBar>(dialog, "StudyProgress")->value(),
                 Find<QProgressBar>(dialog, "StudyProgress")->maximum());
        QCOMPARE(Find<teplo::SeriesPlotView>(dialog, "StudyPlot")->Plot().curves.size(), std::size_t{4});
        QGuiApplication::clipboard()->clear();
        Find<QPushButton>(dialog, "BtnCopyStudyTable")->click();
        const QString inputs = teplo::StudyInputs(*dialog->Result(), ',');
        QCOMPARE(QGuiApplication::clipboard()->text(), inputs + QLatin1Char('\n') + teplo::TableText(expected));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\nУровень\tn\th\tΔt\t")));

        // The study goes into the report, its plot and its table.
        teplo::ReportInput input;
        c.Analysis().AddToReport(input);
        QCOMPARE(input.pictures.size(), 1u);  // no U, no analysis window: no view
        QCOMPARE(input.pictures.back().heading, QStringLiteral("График сходимости"));
        QCOMPARE(input.tables.size(), 1u);
        QCOMPARE(input.tables[0].table.rows.size(), 2u);
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    // A long study stops at «Отмена»; meanwhile the window goes on.
    void theStudyCanBeCancelledWhileTheWindowGoesOn()
    {
        Session c;
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(6);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QVERIFY(dialog->Running());
        c.Ticks(3);  // the demonstration is not held up
        QCOMPARE(c.window->Chart().Title(), teplo::TimeTitle(c.Experiment().t(), 3));
        Find<QPushButton>(dialog, "BtnStudyCancel")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        QCOMPARE(Find<QLabel>(dialog, "LabelStudyNote")->text(), QStringLiteral("Исследование прервано."));
        QVERIFY(!dialog->Result());
        QVERIFY(c.s.messages.messages.isEmpty());
        QVERIFY(Find<QPushButton>(dialog, "BtnStudyStart")->isEnabled());
    }

    // What cannot be studied is said with the level where it stopped; a T* that does not read is
    // asked again.
    void aStudyThatCannotBeMadeSaysWhy()
    {
        Session c({{Box::cmbmu, QStringLiteral("ln(0,5-t)")}});
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        auto* time = Find<QLineEdit>(dialog, "EditStudyTime");
        time->setText(QStringLiteral("0.5"));
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QVERIFY(!dialog->Running());
        QCOMPARE(c.s.messages.messages.size(), 1);
        QCOMPARE(c.s.messages.messages[0].text,
                 QStringLiteral("Недопустимое значение времени T*: нужно число больше 0.\nИсправьте, пожалуйста."));
        time->setText(QStringLiteral("1"));
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(3);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        QCOMPARE(c.s.messages.messages.size(), 2);
        QCOMPARE(c.s.messages.messages[1].caption, QStringLiteral("ошибка:"));
        QVERIFY2(c.s.messages.messages[1].text.startsWith(
                     QStringLiteral("Неверный аргумент функции!\n(уровень 1 из 3: n = 50")),
                 qPrintable(c.s.messages.messages[1].text));
    }

    // The table, its note, its plot and its copy say what they were computed from; once an entry
    // differs, the dialog marks the result, naming it, and the report leaves the study out.
    void theStudySaysWhatItWasComputedFromAndWhenThatNoLongerHolds()
    {
        Session c;
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(3);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        QVERIFY(dialog->Result());
        const QString inputs =
            QStringLiteral("Вычислено для: σ = 0; правило «r постоянно»; T* = 1; K = 3; самая грубая "
                           "сетка: n = 50, Δt = 0,00333333333333333; погрешность — оценка "
                           "Ричардсона по соседним уровням.");
        QVERIFY2(Find<QLabel>(dialog, "LabelStudyNote")->text().startsWith(inputs),
                 qPrintable(Find<QLabel>(dialog, "LabelStudyNote")->text()));
        QCOMPARE(Find<teplo::SeriesPlotView>(dialog, "StudyPlot")->Plot().title, inputs);
        QGuiApplication::clipboard()->clear();
        Find<QPushButton>(dialog, "BtnCopyStudyTable")->click();
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(inputs + QStringLiteral("\nУровень\t")));
        auto* stale = Find<QLabel>(dialog, "LabelStudyStale");
        QVERIFY(stale->isHidden());

        // Crank–Nicolson chosen on the calculation page, the demonstration stopped.
        c.s.form.ItemStopClick();
        auto* crankNicolson = Find<QRadioButton>(c.window, "RadioSchemeCrankNicolson");
        c.window->PageControl().setCurrentWidget(c.PageOf(crankNicolson));
        QTest::mouseClick(crankNicolson, Qt::LeftButton);
        QCOMPARE(c.Experiment().sigma(), 0.5);
        QTRY_VERIFY(!stale->isHidden());
        QCOMPARE(stale->text(), QStringLiteral("Результат получен для прежних значений: σ."));
        teplo::ReportInput input;
        c.Analysis().AddToReport(input);
        QVERIFY(input.tables.empty());
        QVERIFY(input.pictures.empty());
        // Other choices here name themselves beside it.
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(4);
        QTRY_COMPARE(stale->text(), QStringLiteral("Результат получен для прежних значений: K, σ."));
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    // A new study takes the place of the one shown at once: cancelled, it leaves none of its rows.
    void aCancelledStudyLeavesNoRowsOfAnEarlierOne()
    {
        Session c;
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(3);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        auto* table = Find<QTableWidget>(dialog, "StudyTable");
        QCOMPARE(table->rowCount(), 2);

        Find<QComboBox>(dialog, "ComboRefine")->setCurrentIndex(2);
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(6);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QVERIFY(dialog->Running());
        Find<QPushButton>(dialog, "BtnStudyCancel")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        QCOMPARE(Find<QLabel>(dialog, "LabelStudyNote")->text(), QStringLiteral("Исследование прервано."));
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!dialog->Result());
        QVERIFY(!Find<QPushButton>(dialog, "BtnCopyStudyTable")->isEnabled());
        QVERIFY(!Find<QPushButton>(dialog, "BtnSaveStudyPicture")->isEnabled());
        QVERIFY(Find<teplo::SeriesPlotView>(dialog, "StudyPlot")->Plot().curves.empty());
        teplo::ReportInput input;
        c.Analysis().AddToReport(input);
        QVERIFY(input.tables.empty());
    }

    // «Δt ∝ h» only from σ = ½ on, the reason said beside it until then.
    void deltaTForHIsOfferedFromHalfOn()
    {
        Session c;
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(3);
        auto* rules = Find<QComboBox>(dialog, "ComboRefine");
        QStandardItem* item = qobject_cast<QStandardItemModel*>(rules->model())->item(1);
        QVERIFY(!item->isEnabled());
        QVERIFY2(item->toolTip().contains(QStringLiteral("σ ≥ 0,5, а σ = 0")), qPrintable(item->toolTip()));

        c.s.form.ItemStopClick();
        auto* crankNicolson = Find<QRadioButton>(c.window, "RadioSchemeCrankNicolson");
        c.window->PageControl().setCurrentWidget(c.PageOf(crankNicolson));
        QTest::mouseClick(crankNicolson, Qt::LeftButton);
        QTRY_VERIFY(item->isEnabled());
        QVERIFY(item->toolTip().isEmpty());
        rules->setCurrentIndex(1);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->Running(), 60000);
        QVERIFY(dialog->Result());
        QCOMPARE(dialog->Result()->plan.rule, teplo::Refinement::DtWithH);
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    // A refused T* replaces the status line and the preview, whatever they said before.
    void eachRefusalReplacesWhatTheDialogShowed()
    {
        Session c;
        c.Command("ItemConvergence")->trigger();
        teplo::ConvergenceDialog* dialog = c.Analysis().Dialog();
        auto* time = Find<QLineEdit>(dialog, "EditStudyTime");
        auto* note = Find<QLabel>(dialog, "LabelStudyNote");
        auto* finest = Find<QLabel>(dialog, "LabelStudyFinest");
        QVERIFY(finest->text().startsWith(QStringLiteral("Самая мелкая сетка: n = 400")));
        const QString uncountable = QStringLiteral("При T* = 1E300 и Δt = 0,00333333333333333 первый уровень занял бы "
                                                   "больше 2147483647 слоёв: столько не сосчитать.\nУменьшите T*, "
                                                   "пожалуйста.");
        const QString notATime = QStringLiteral("Недопустимое значение времени T*: нужно число больше 0.\nИсправьте, "
                                                "пожалуйста.");
        const std::pair<QString, QString> refusals[] = {{QStringLiteral("1e300"), uncountable},
                                                        {QStringLiteral("0"), notATime}};
        for (const auto& [typed, refusal] : refusals) {
            time->setText(typed);
            QCOMPARE(finest->text(), refusal);
            Find<QPushButton>(dialog, "BtnStudyStart")->click();
            QVERIFY(!dialog->Running());
            QCOMPARE(c.s.messages.messages.back().text, refusal);
            QCOMPARE(note->text(), QStringLiteral("Исследование не начато: ") + refusal);
        }
        QCOMPARE(c.s.messages.messages.size(), 2);
    }

    // A study that would not fit in memory is refused before its worker, and says memory.
    void aStudyBeyondTheMemoryIsRefusedBeforeItsWorker()
    {
        // Six levels from n = 3·10⁷ at σ = 1 take more than 40 GB.
        if (!teplo::MemoryRefusal(40ull << 30, teplo::StudyRoom()))
            QSKIP("the machine has room for a study of 40 GB");
        MainFormSession s;
        TFormLaba* window = s.New();
        window->Entries().SetText(Box::Editn, "30000000");
        window->EditaaKeyPress(teplo::Sender::Entry(Box::Editn));
        window->Entries().SetText(Box::Editsigma, "1");
        window->EditaaKeyPress(teplo::Sender::Entry(Box::Editsigma));
        QCOMPARE(window->Experiment().n(), 30000000);
        window->Results().Analysis().StudyConvergence();
        teplo::ConvergenceDialog* dialog = window->Results().Analysis().Dialog();
        Find<QSpinBox>(dialog, "SpinLevels")->setValue(6);
        Find<QPushButton>(dialog, "BtnStudyStart")->click();
        QVERIFY(!dialog->Running());
        QCOMPARE(s.messages.messages.size(), 1);
        QVERIFY2(s.messages.messages[0].text.startsWith(
                     QStringLiteral("Недостаточно памяти для исследования сходимости: нужно ")),
                 qPrintable(s.messages.messages[0].text));
        QVERIFY(Find<QLabel>(dialog, "LabelStudyNote")
                    ->text()
                    .startsWith(QStringLiteral("Исследование не начато: Недостаточно памяти")));
        QVERIFY(!dialog->Result());
    }

    void theMenuViewOpensTheAnalysisOfTheActiveExperiment()
    {
        MainFormSession s;
        QVERIFY(!s.Item("ItemAnalysisWindow")->isEnabled());
        TFormLaba* window = s.New();
        QVERIFY(s.Item("ItemAnalysisWindow")->isEnabled());
        s.Item("ItemAnalysisWindow")->trigger();
        QVERIFY(window->Results().Analysis().Window());
        QVERIFY(window->Results().Analysis().Window()->isVisible());
        QCOMPARE(window->Results().Analysis().Window()->windowTitle(),
                 QStringLiteral("Анализ решения — Эксперимент №1"));
    }

    void uIsSavedAndOpenedWithTheExperiment()
    {
        QTemporaryDir folder;
        MainFormSession s;
        TFormLaba* window = s.New();
        window->Entries().SetText(Box::cmbU, "x*t");
        window->EditaaKeyPress(teplo::Sender::Entry(Box::cmbU));
        s.chosen = folder.filePath(QStringLiteral("exact.etp"));
        s.form.ItemSaveExperClick();
        QVERIFY(FileBytes(s.chosen).endsWith("[Exact]\r\nU(x,t)=x * t\r\nU_0=x * t\r\n"));
        s.form.ItemLoadExperClick();
        TFormLaba* opened = s.form.ActiveExperiment();
        QVERIFY(opened != window);
        QCOMPARE(opened->Entries().Text(Box::cmbU), std::string("x * t"));
        QVERIFY(opened->Experiment().HasExact());

        // Cleared, it leaves nothing behind.
        opened->Entries().SetText(Box::cmbU, "");
        opened->EditaaKeyPress(teplo::Sender::Entry(Box::cmbU));
        s.form.ItemSaveExperClick();
        QVERIFY(!FileBytes(s.chosen).contains("U(x,t)="));
        QVERIFY(s.messages.messages.isEmpty());
    }
};

QTEST_MAIN(AnalysisTest)
#include "analysis_test.moc"
