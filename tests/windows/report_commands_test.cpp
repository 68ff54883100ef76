// The report's commands of the menu «Файл»: «Сформировать отчет» saves the chart menu's report,
// «Добавить график в отчет» keeps the chart as it is for the next one, which says when each was
// taken; and «Шаг» has its tool button.

#include "main_form_fixture.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "results/lab_report.h"
#include "results/number_text.h"
#include "windows/experiment_window/demo_results.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

using teplo::TFormLaba;

namespace {

// A main window with one experiment running on its chart page, its timer held so that the test
// ticks it.
class ReportSession {
public:
    ReportSession()
    {
        window = s.New();
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        s.form.ItemStartClick();
        window->Timer().stop();
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick(window);
    }

    // The report through «Сформировать отчет», its text as pdftotext gives it (empty without the
    // tool) and the number of its pictures as pdfimages lists them.
    QString Report(const QString& name, int* pictures = nullptr)
    {
        s.chosen = folder.filePath(name);
        s.Item("ItemReport")->trigger();
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
        if (pdftotext.isEmpty() || pdfimages.isEmpty())
            return {};
        QProcess run;
        if (pictures) {
            run.start(pdfimages, {QStringLiteral("-list"), s.chosen});
            run.waitForFinished(60000);
            // Two heading lines, then one line per picture.
            *pictures =
                static_cast<int>(QString::fromUtf8(run.readAllStandardOutput()).trimmed().split('\n').size()) - 2;
        }
        run.start(pdftotext, {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), s.chosen,
                              QStringLiteral("-")});
        run.waitForFinished(60000);
        return QString::fromUtf8(run.readAllStandardOutput()).simplified();
    }

    // "слой 10, t = 0,0333333", as the report names the moment of the layer shown now.
    QString Moment() const
    {
        return QStringLiteral("слой %1, t = %2")
            .arg(window->LayerNumber())
            .arg(QString::fromStdString(teplo::FigureText(window->Experiment().t(), ',')));
    }

    MainFormSession s;
    TFormLaba* window = nullptr;
    QTemporaryDir folder;
};

}  // namespace

class ReportCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void theReportHoldsTheChartsAddedAndTakesThem()
    {
        ReportSession c;
        QStringList moments;
        for (int k = 0; k < 2; ++k) {
            c.Ticks(10);
            c.s.Item("ItemRasInBuf")->trigger();
            moments << c.Moment();
            QCOMPARE(c.s.form.statusBar()->currentMessage(),
                     QStringLiteral("График (%1) добавлен в отчёт; графиков для отчёта: %2.")
                         .arg(moments.last())
                         .arg(k + 1));
        }
        // A report not written keeps them.
        c.s.chosen.clear();
        c.s.Item("ItemReport")->trigger();
        QCOMPARE(c.s.dialogsAsked, QStringList{"Сохранение отчёта"});
        QCOMPARE(c.window->Results().AddedChartCount(), 2u);

        int withCharts = 0;
        const QString text = c.Report(QStringLiteral("first.pdf"), &withCharts);
        QVERIFY(QFile(c.s.chosen).size() > 0);
        QCOMPARE(c.window->Results().AddedChartCount(), 0u);
        QVERIFY(c.s.messages.messages.isEmpty());
        if (text.isEmpty())
            QSKIP("pdftotext or pdfimages (poppler-utils) is not installed: the report is not read");
        const qsizetype chart = text.indexOf(QStringLiteral("График u(x,t)"));
        const qsizetype first = text.indexOf(QStringLiteral("График u(x,t), добавленный в отчёт: ") + moments[0]);
        const qsizetype second = text.indexOf(QStringLiteral("График u(x,t), добавленный в отчёт: ") + moments[1]);
        QVERIFY2(chart >= 0 && first > chart && second > first, qPrintable(text));

        // The next report begins without them: two pictures fewer.
        int without = 0;
        const QString next = c.Report(QStringLiteral("second.pdf"), &without);
        QVERIFY(!next.contains(QStringLiteral("добавленный в отчёт")));
        QCOMPARE(without, withCharts - 2);
    }

    void aReportTakesAtMostItsCharts()
    {
        ReportSession c;
        for (std::size_t k = 0; k < teplo::kMostReportFigures; ++k)
            c.s.Item("ItemRasInBuf")->trigger();
        QVERIFY(c.s.messages.messages.isEmpty());
        c.s.Item("ItemRasInBuf")->trigger();
        QCOMPARE(c.window->Results().AddedChartCount(), teplo::kMostReportFigures);
        QCOMPARE(c.s.messages.messages.size(), 1);
        QCOMPARE(c.s.messages.messages[0].caption, QStringLiteral("предупреждение"));
        QCOMPARE(c.s.messages.messages[0].text,
                 QStringLiteral("В отчёт уже добавлено 50 графиков, больше он не примет.\n"
                                "Сформируйте отчёт: следующий начнётся без них."));
    }

    // After «Остановить демонстрацию», enabled where Start would go on.
    void stepHasItsButtonAfterStop()
    {
        ReportSession c;
        QStringList buttons;
        for (QAction* action : c.s.form.findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions())
            buttons << action->objectName();
        const qsizetype stop = buttons.indexOf(QStringLiteral("ToolBtnStop"));
        QVERIFY(stop >= 0);
        QCOMPARE(buttons.value(stop + 1), QStringLiteral("ItemStep"));
        QCOMPARE(c.s.Button("ToolBtnStep")->defaultAction(), c.s.Item("ItemStep"));
        QVERIFY(!c.s.Button("ToolBtnStep")->isEnabled());  // running
        c.s.form.PauseDemo(*c.window);
        const std::int64_t layer = c.window->LayerNumber();
        QTest::mouseClick(c.s.Button("ToolBtnStep"), Qt::LeftButton);
        QCOMPARE(c.window->LayerNumber(), layer + 1);
        QCOMPARE(c.window->DemoState, teplo::kDemoPaused);
    }
};

QTEST_MAIN(ReportCommandsTest)
#include "report_commands_test.moc"
