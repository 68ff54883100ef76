// The chart's context menu: each command through the main window's file seam, the files read
// back; the reference curves, which are no series and move no range; the map of the run, which
// starts afresh on Stop and follows the ticks while it shows.

#include "main_form_fixture.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "results/lab_report.h"
#include "results/number_text.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

#include <cstdint>

using teplo::Box;
using teplo::DemoChart;
using teplo::TFormLaba;
using teplo::ValueRange;

namespace {

bool operator==(const ValueRange& a, const ValueRange& b) { return a.min == b.min && a.max == b.max; }

const QString kCaptionError = QStringLiteral("Ошибка");

// Counts the paint events of a widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// A main window with one experiment on its chart page, the demonstration started and its
// timer held, so that the test ticks it; the files go to a folder of its own.
class ChartSession {
public:
    ChartSession()
    {
        // The demonstration may go on while a dialog asks for a name.
        s.form.ChooseFile = [this](QFileDialog& dialog) {
            s.dialogsAsked << dialog.windowTitle();
            Ticks(ticksInDialog);
            return s.chosen;
        };
        window = s.New();
        window->resize(800, 560);
        s.form.ItemParamProblemClick(s.Item("ItemRaschet"));
        s.form.ItemStartClick();
        window->Timer().stop();
    }

    QAction* Command(const char* name) const
    {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            qFatal("no command %s", name);
        return action;
    }

    // The command run with this name chosen in its dialog.
    void Run(const char* command, const QString& name)
    {
        s.chosen = name.isEmpty() ? QString() : folder.filePath(name);
        Command(command)->trigger();
    }

    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick(window);
    }

    QStringList ReferenceNames() const
    {
        QStringList names;
        for (const teplo::ReferenceLine& line : Chart().References())
            names << line.name;
        return names;
    }

    DemoChart& Chart() const { return window->Chart(); }
    teplo::DemoResults& Results() const { return window->Results(); }
    QSize Shown() const { return Chart().viewport()->size(); }

    MainFormSession s;
    TFormLaba* window = nullptr;
    QTemporaryDir folder;
    int ticksInDialog = 0;
};

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class DemoResultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { teplo::SetDecimalSeparator(','); }

    void theRightButtonOpensTheMenuOfTheCommands()
    {
        ChartSession c;
        QMenu& menu = c.Results().Menu();
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, QStringList({"Шаг", "-", "Сохранить изображение…", "Копировать изображение",
                                     "Экспорт слоя в CSV…", "-", "Закрепить кривую", "Убрать закреплённые",
                                     "Показывать u(x,0)", "-", "Карта u(x,t)…", "Анализ решения…",
                                     "Исследование сходимости…", "Система слоя…", "Сохранить отчёт (PDF)…"}));
        QVERIFY(c.Command("ItemShowInitial")->isCheckable());

        bool shown = false;
        QTimer::singleShot(0, &menu, [&] {
            shown = menu.isVisible();
            menu.close();
        });
        const QPoint at = c.Chart().viewport()->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, c.Chart().viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(c.Chart().viewport(), &click);
        QVERIFY(shown);
    }

    // What needs a layer waits for one; "Убрать закреплённые" waits for a pinned curve.
    void commandsAreEnabledByWhatThereIs()
    {
        ChartSession c;
        const std::initializer_list<const char*> needLayer = {"ItemSavePicture", "ItemCopyPicture", "ItemExportLayer",
                                                              "ItemPinCurve", "ItemSaveReport"};
        const auto enabled = [&](std::initializer_list<const char*> names) {
            QStringList on;
            for (const char* name : names)
                if (c.Command(name)->isEnabled())
                    on << QString::fromLatin1(name);
            return on;
        };
        const QStringList all = {"ItemSavePicture", "ItemCopyPicture", "ItemExportLayer", "ItemPinCurve",
                                 "ItemSaveReport"};
        QCOMPARE(enabled(needLayer), all);
        QVERIFY(!c.Command("ItemClearPinned")->isEnabled());
        c.Command("ItemPinCurve")->trigger();
        QVERIFY(c.Command("ItemClearPinned")->isEnabled());
        c.Command("ItemClearPinned")->trigger();
        QVERIFY(!c.Command("ItemClearPinned")->isEnabled());

        // A step that fails and a reset that fails too leave the chart without a curve: f = 1/c and
        // u(x,0) = 1/c, and c becomes 0 behind the window's back.
        c.s.form.ItemStopClick();
        SetEntries(c.window, {{Box::cmbf, "1/c"}, {Box::cmbfi, "1/c"}});
        c.window->EditaaKeyPress(teplo::Sender::None());
        teplo::ParamTable& params = c.window->Params();
        params.SetCell(teplo::ParamColumn(params, "c"), 1, "1");
        c.s.form.ItemStartClick();
        c.window->Timer().stop();
        params.SetCell(teplo::ParamColumn(params, "c"), 1, "0");
        c.Ticks(1);
        QVERIFY(c.Chart().Curve().isEmpty());
        QCOMPARE(enabled(needLayer), QStringList());
        QVERIFY(c.Command("ItemRunMap")->isEnabled());
        QVERIFY(c.Command("ItemShowInitial")->isEnabled());
    }

    void thePictureIsAPngOrAnSvgByItsNameAtLeastAsLargeAsShown()
    {
        ChartSession c;
        c.Ticks(12);
        c.Command("ItemPinCurve")->trigger();
        c.Ticks(5);
        c.Run("ItemSavePicture", QStringLiteral("chart.png"));
        QCOMPARE(c.s.dialogsAsked.last(), QStringLiteral("Сохранение изображения графика"));
        const QImage png(c.folder.filePath(QStringLiteral("chart.png")));
        QVERIFY(!png.isNull());
        QVERIFY(png.width() >= c.Shown().width() && png.height() >= c.Shown().height());

        // The chart as it was at the command, whatever the ticks while the dialog was open.
        const QString title = c.Chart().Title();
        c.ticksInDialog = 3;
        c.Run("ItemSavePicture", QStringLiteral("chart.SVG"));
        c.ticksInDialog = 0;
        QVERIFY(c.Chart().Title() != title);
        const QString svg = QString::fromUtf8(FileBytes(c.folder.filePath(QStringLiteral("chart.SVG"))));
        QVERIFY(svg.startsWith(QStringLiteral("<?xml")));
        // As texts, the title in its two runs of script.
        QStringList texts = title.split(QStringLiteral("   "));
        texts << QStringLiteral("u(x, t)") << QStringLiteral("текущий слой") << c.ReferenceNames().front();
        for (const QString& text : texts)
            QVERIFY2(svg.contains(QStringLiteral(">") + text), qPrintable(text));
        // The reference drawn as a line in its colour, not as a picture of the screen.
        QVERIFY(svg.contains(QStringLiteral("stroke=\"%1\"").arg(c.Chart().References().front().colour.name())));
        QVERIFY(!svg.contains(QStringLiteral("<image")));
        // The curve stroked as a line in its pen, not filled as the screen's rectangles of pixels.
        QVERIFY(svg.contains(QStringLiteral("stroke=\"#008040\" stroke-opacity=\"1\" stroke-width=\"2\"")));
        QVERIFY(!svg.contains(QStringLiteral("fill=\"#008040\"")));

        // A name without a suffix takes that of the file type in the dialog.
        c.Run("ItemSavePicture", QStringLiteral("plain"));
        QVERIFY(!QImage(c.folder.filePath(QStringLiteral("plain.png"))).isNull());
        QVERIFY(c.s.messages.messages.isEmpty());

        // Cancelled: nothing written, nothing said.
        const QStringList before = QDir(c.folder.path()).entryList(QDir::Files);
        c.Run("ItemSavePicture", QString());
        QCOMPARE(QDir(c.folder.path()).entryList(QDir::Files), before);
        QVERIFY(c.s.messages.messages.isEmpty());
    }

    void whatCannotBeWrittenIsToldInRussian()
    {
        ChartSession c;
        c.Run("ItemSavePicture", QStringLiteral("chart.jpg"));
        c.Run("ItemExportLayer", QStringLiteral("no such folder/layer.csv"));
        c.Run("ItemSaveReport", QStringLiteral("no such folder/report.pdf"));
        QCOMPARE(c.s.messages.messages.size(), 3);
        for (const MessageRecorder::Message& m : c.s.messages.messages) {
            QCOMPARE(m.caption, kCaptionError);
            QVERIFY2(m.text.startsWith(QStringLiteral("Не удалось записать файл «")), qPrintable(m.text));
        }
        QVERIFY(c.s.messages.messages[0].text.endsWith(QStringLiteral("картинка сохраняется в файл .png или .svg.")));
        QVERIFY(c.s.messages.messages[1].text.endsWith(QStringLiteral("нет такой папки.")));
        QCOMPARE(QDir(c.folder.path()).entryList(QDir::Files), QStringList());
    }

    void theCopyOnTheClipboardIsTheChartAsShown()
    {
        ChartSession c;
        c.Ticks(3);
        QGuiApplication::clipboard()->clear();
        c.Command("ItemCopyPicture")->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QVERIFY(copied.width() >= c.Shown().width() && copied.height() >= c.Shown().height());
    }

    // Every x and u reads back to the very double the chart showed.
    void theLayerAsCsvReadsBackExactly()
    {
        ChartSession c;
        SetEntries(c.window, {{Box::Editn, "7"}});
        c.window->EditaaKeyPress(teplo::Sender::None());
        c.s.form.ItemStopClick();
        c.s.form.ItemStartClick();
        c.window->Timer().stop();
        c.Ticks(9);
        const double t = c.window->Experiment().t();
        const QList<QPointF> curve = c.Chart().Curve();
        // The demonstration goes on while the dialog is open: the layer of the command is written.
        c.ticksInDialog = 5;
        c.Run("ItemExportLayer", QStringLiteral("layer.csv"));
        QCOMPARE(c.s.dialogsAsked.last(), QStringLiteral("Экспорт слоя в CSV"));
        QVERIFY(c.Chart().Curve() != curve);
        const QStringList lines =
            QString::fromUtf8(FileBytes(c.folder.filePath(QStringLiteral("layer.csv")))).split(QLatin1Char('\n'));
        QCOMPARE(lines.front(),
                 QStringLiteral("# t = %1   слой 9").arg(QString::fromStdString(teplo::ShortestForm(t, ','))));
        QCOMPARE(lines[1], QStringLiteral("x;u"));
        QCOMPARE(lines.size(), curve.size() + 3);  // the comment, the header, the nodes and the empty end
        QCOMPARE(lines.back(), QString());
        for (qsizetype i = 0; i < curve.size(); ++i) {
            const QStringList fields = lines[i + 2].split(QLatin1Char(';'));
            QCOMPARE(fields.size(), 2);
            QCOMPARE(teplo::ReadReal(fields[0].toStdString()), curve[i].x());
            QCOMPARE(teplo::ReadReal(fields[1].toStdString()), curve[i].y());
        }
    }

    void theReportHoldsTheExperimentAndItsLayers()
    {
        ChartSession c;
        c.Ticks(10);
        c.Command("ItemPinCurve")->trigger();
        c.Ticks(10);
        const double t = c.window->Experiment().t();
        const double middle = c.window->Experiment().GetCur(25);
        c.ticksInDialog = 4;  // the report is of the moment of the command
        c.Run("ItemSaveReport", QStringLiteral("report.pdf"));
        QCOMPARE(c.s.dialogsAsked.last(), QStringLiteral("Сохранение отчёта"));
        const QString pdf = c.folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(FileBytes(pdf).startsWith("%PDF-"));
        QVERIFY(c.s.messages.messages.isEmpty());

        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (tool.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed: the text of the report is not checked");
        QProcess run;
        run.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        QVERIFY(run.waitForFinished(60000));
        const QString text = QString::fromUtf8(run.readAllStandardOutput()).simplified();
        // The name, the statement as the panel finds it, the layers pinned and current.
        for (const char* words : {"Эксперимент №1", "Постановка задачи", "Значения u(x,t) в узлах", "Карта u(x,t)"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        QVERIFY(!text.contains(QStringLiteral("Не найден файл постановки задачи")));
        const QString layers = text.mid(text.indexOf(QStringLiteral("Значения u(x,t) в узлах")));
        // A row for each: its number, t and u at x = 0, 1, … 10, as the table writes them.
        const auto number = [](double value) { return QString::fromStdString(teplo::FigureText(value, ',', 5)); };
        const double pinned = c.Results().Pinned().Items().front().layer.t;
        QVERIFY2(layers.contains(QStringLiteral(" 10 %1 0,6 ").arg(number(pinned))), qPrintable(layers));
        QVERIFY2(layers.contains(QStringLiteral(" 20 %1 0,6 ").arg(number(t))), qPrintable(layers));
        QVERIFY2(layers.contains(QLatin1Char(' ') + number(middle) + QLatin1Char(' ')), qPrintable(number(middle)));
        QVERIFY(!layers.contains(QStringLiteral(" 24 ")));
    }

    // The references are drawn beside Series3, never in it, and the ranges follow Series3 and
    // Series4 alone.
    // The report's chart is laid out for the page, not scaled from the window's shape: a wide and
    // a tall window give the same picture, printed at its own scale, labels at their own size.
    void theReportDrawsTheChartAndTheMapForThePage()
    {
        ChartSession c;
        c.Ticks(10);
        c.Command("ItemPinCurve")->trigger();
        c.Ticks(10);
        c.Command("ItemRunMap")->trigger();
        c.Results().MapWindow()->resize(900, 250);
        QMdiSubWindow* frame = c.s.FrameOf(c.window);
        std::vector<teplo::ReportInput> reports;
        QSizeF shown;
        double interval = 0;
        for (const QSize shape : {QSize(1500, 620), QSize(640, 900)}) {
            frame->resize(shape);
            QCoreApplication::processEvents();
            shown = c.Chart().chart()->size();
            interval = c.Chart().AxisX().tickInterval();
            reports.push_back(c.Results().ReportNow());
        }
        QVERIFY(c.Shown().width() < teplo::kReportPictureSize.width());  // the tall one
        for (const teplo::ReportInput& report : reports) {
            QCOMPARE(report.chart.deviceIndependentSize().toSize(), teplo::kReportPictureSize);
            QCOMPARE(report.map.deviceIndependentSize().toSize(), teplo::kReportPictureSize);
        }
        QCOMPARE(reports[0].chart, reports[1].chart);
        QCOMPARE(c.Chart().chart()->size(), shown);  // the chart on the screen left as it was
        QCOMPARE(c.Chart().AxisX().tickInterval(), interval);
        for (const QFont& font :
             {c.Chart().AxisX().labelsFont(), c.Chart().AxisX().titleFont(), c.Chart().AxisY().labelsFont()})
            QVERIFY(font.pointSizeF() >= 8);
        QVERIFY(teplo::ChartFont().pixelSize() * 72.0 / 96 >= 8);  // the map's labels
    }

    void pinnedCurvesAreNoSeriesAndMoveNoRange()
    {
        ChartSession c;
        // A strong source lifts the curve far above u(x,0) and the anchors.
        c.s.form.ItemStopClick();
        SetEntries(c.window, {{Box::cmbf, "20"}});
        c.window->EditaaKeyPress(teplo::Sender::None());
        c.s.form.ItemStartClick();
        c.window->Timer().stop();
        c.Ticks(40);
        const QList<QPointF> high = c.Chart().Curve();
        const ValueRange x = c.Chart().XRange(), y = c.Chart().YRange();
        c.Command("ItemPinCurve")->trigger();
        // The chart's one series is Series4; Series3 holds the curve, which is drawn by hand.
        QCOMPARE(c.Chart().chart()->series().size(), 1);
        QCOMPARE(c.Chart().chart()->series().at(0)->objectName(), QStringLiteral("Series4"));
        QCOMPARE(c.Chart().findChild<QLineSeries*>(QStringLiteral("Series3"))->points(), high);
        QCOMPARE(c.Chart().Curve(), high);
        QVERIFY(c.Chart().XRange() == x && c.Chart().YRange() == y);
        QCOMPARE(c.Chart().References().size(), std::size_t{1});
        QCOMPARE(c.Chart().References().front().points, high);

        // Back at u(x,0) the ranges are those of Series3 and the anchors alone, the high
        // reference cut off at the top.
        c.s.form.ItemStopClick();
        DemoChart plain;
        plain.resize(c.Chart().size());
        plain.SetAnchors({c.Chart().Anchors()[0].x(), c.Chart().Anchors()[0].y(), c.Chart().Anchors()[1].x(),
                          c.Chart().Anchors()[1].y()});
        plain.SetCurve(c.Chart().Curve());
        QVERIFY(c.Chart().XRange() == plain.XRange());
        QVERIFY(c.Chart().YRange() == plain.YRange());
        QVERIFY(c.Chart().YRange().max < high[high.size() / 2].y());
        QCOMPARE(c.Chart().References().size(), std::size_t{1});
    }

    void atMostEightPinnedTheOldestGoingFirstTheLegendOnlyWhileThereAreAny()
    {
        ChartSession c;
        const auto laidOut = [&c] {
            QCoreApplication::processEvents();  // the chart lays itself out on a posted request
            c.Chart().grab();
        };
        laidOut();
        const double plotWidth = c.Chart().chart()->plotArea().width();
        QVERIFY(!c.Chart().LegendShown());
        QStringList times;
        for (int k = 0; k < 10; ++k) {
            c.Ticks(2);
            times << teplo::TimeText(c.window->Experiment().t());
            c.Command("ItemPinCurve")->trigger();
            c.Command("ItemPinCurve")->trigger();  // the same layer again: kept once
        }
        QCOMPARE(c.ReferenceNames(), times.mid(2));
        QVERIFY(c.Chart().LegendShown());
        laidOut();
        QVERIFY(c.Chart().chart()->plotArea().width() < plotWidth);  // the legend stands beside the plot

        c.Command("ItemShowInitial")->setChecked(true);
        QCOMPARE(c.ReferenceNames().front(), QStringLiteral("u(x,0)"));
        QCOMPARE(c.Chart().References().size(), std::size_t{9});

        c.Command("ItemClearPinned")->trigger();
        QCOMPARE(c.ReferenceNames(), QStringList({"u(x,0)"}));
        QVERIFY(c.Chart().LegendShown());
        // u(x,0) is the initial layer, as Stop draws it.
        c.s.form.ItemStopClick();
        QCOMPARE(c.Chart().References().front().points, c.Chart().Curve());

        c.Command("ItemShowInitial")->setChecked(false);
        QVERIFY(c.Chart().References().empty());
        QVERIFY(!c.Chart().LegendShown());
        laidOut();
        QCOMPARE(c.Chart().chart()->plotArea().width(), plotWidth);
    }

    void theMapStartsAfreshOnStopAndFollowsTheTicksWhileItShows()
    {
        ChartSession c;
        c.Ticks(5);
        const teplo::RunHistory& history = c.Results().History();
        QCOMPARE(history.RecordedCount(), std::uint64_t{6});  // layer 0 and five steps
        QCOMPARE(history.Number(history.LayerCount() - 1), 5);

        c.Command("ItemRunMap")->trigger();
        teplo::RunMapWindow* map = c.Results().MapWindow();
        QVERIFY(map && map->isVisible());
        QCOMPARE(map->windowTitle(), QStringLiteral("Карта u(x,t) — Эксперимент №1"));
        QVERIFY(map->RedrawInterval() >= teplo::RunMapWindow::kLeastRedrawMs);
        PaintCounter paints(*map);
        QTest::qWait(3 * teplo::RunMapWindow::kLeastRedrawMs);
        const int settled = paints.count;
        QTest::qWait(2 * teplo::RunMapWindow::kLeastRedrawMs);
        QCOMPARE(paints.count, settled);  // nothing new, nothing drawn
        // The demonstration on its own timer, a tick every 10 ms: the map follows, at most once
        // in its least interval.
        QElapsedTimer running;
        running.start();
        c.window->Timer().start();
        QTest::qWait(5 * teplo::RunMapWindow::kLeastRedrawMs);
        c.window->Timer().stop();
        const qint64 elapsed = running.elapsed();
        const std::uint64_t ticked = history.RecordedCount() - 6;
        const int drawn = paints.count - settled;
        QVERIFY(drawn >= 1);
        QVERIFY2(drawn <= elapsed / teplo::RunMapWindow::kLeastRedrawMs + 1,
                 qPrintable(QStringLiteral("%1 in %2 ms").arg(drawn).arg(elapsed)));
        QVERIFY(ticked > static_cast<std::uint64_t>(drawn));

        c.s.form.ItemStopClick();
        QCOMPARE(history.RecordedCount(), std::uint64_t{1});
        QCOMPARE(history.LayerCount(), std::size_t{1});
        QCOMPARE(history.Number(0), 0);
        c.s.form.ItemStartClick();
        c.window->Timer().stop();
        c.Ticks(3);
        QCOMPARE(history.RecordedCount(), std::uint64_t{4});

        // Hidden, it draws nothing, however the run goes on.
        map->hide();
        const int hidden = paints.count;
        c.Ticks(20);
        QTest::qWait(3 * teplo::RunMapWindow::kLeastRedrawMs);
        QCOMPARE(paints.count, hidden);
        c.Command("ItemRunMap")->trigger();
        QCOMPARE(c.Results().MapWindow(), map);
        QTRY_VERIFY(paints.count > hidden);
    }

    // The map window's own menu keeps the map as a picture and the layers kept as a table.
    void theMapWindowKeepsItsPictureAndItsHistory()
    {
        ChartSession c;
        c.Ticks(6);
        c.Command("ItemRunMap")->trigger();
        teplo::RunMapWindow* map = c.Results().MapWindow();
        auto* menu = map->findChild<QMenu*>(QStringLiteral("MapMenu"));
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"Сохранить изображение…", "Копировать изображение", "Экспорт истории в CSV…"}));
        bool shown = false;
        QTimer::singleShot(0, menu, [&] {
            shown = menu->isVisible();
            menu->close();
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, map->rect().center(), map->mapToGlobal(map->rect().center()));
        QCoreApplication::sendEvent(map, &click);
        QVERIFY(shown);
        const auto command = [map](const char* name) { return map->findChild<QAction*>(QString::fromLatin1(name)); };

        c.s.chosen = c.folder.filePath(QStringLiteral("map"));
        command("ItemSaveMapPicture")->trigger();
        QCOMPARE(c.s.dialogsAsked.last(), QStringLiteral("Сохранение изображения карты"));
        const QImage png(c.folder.filePath(QStringLiteral("map.png")));
        QVERIFY(png.width() >= 2 * map->width() && png.height() >= 2 * map->height());
        c.s.chosen = c.folder.filePath(QStringLiteral("map.svg"));
        command("ItemSaveMapPicture")->trigger();
        const QString svg = QString::fromUtf8(FileBytes(c.s.chosen));
        QVERIFY(svg.startsWith(QStringLiteral("<?xml")) && svg.contains(QStringLiteral("<image")));

        QGuiApplication::clipboard()->clear();
        command("ItemCopyMapPicture")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().deviceIndependentSize().toSize(), map->size());

        c.s.chosen = c.folder.filePath(QStringLiteral("history.csv"));
        command("ItemExportHistory")->trigger();
        QCOMPARE(c.s.dialogsAsked.last(), QStringLiteral("Экспорт истории в CSV"));
        const teplo::RunHistory& history = c.Results().History();
        QStringList lines = QString::fromUtf8(FileBytes(c.s.chosen)).split(QLatin1Char('\n'));
        QCOMPARE(lines.takeFirst(), QStringLiteral("# слои: 7 из 7 (все); узлы: 51 из 51 (все)"));
        QCOMPARE(lines.takeLast(), QString());
        const QStringList header = lines.takeFirst().split(QLatin1Char(';'));
        QCOMPARE(header.size(), 52);
        QCOMPARE(header.front(), QStringLiteral("t"));
        QCOMPARE(teplo::ReadReal(header.back().toStdString()), history.X().back());
        QCOMPARE(lines.size(), 7);
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QStringList fields = lines[k].split(QLatin1Char(';'));
            QCOMPARE(teplo::ReadReal(fields.front().toStdString()), history.T(static_cast<std::size_t>(k)));
            QCOMPARE(teplo::ReadReal(fields[26].toStdString()), history.U(static_cast<std::size_t>(k))[25]);
        }
        QVERIFY(c.s.messages.messages.isEmpty());

        c.s.chosen = c.folder.filePath(QStringLiteral("no such folder/map.png"));
        command("ItemSaveMapPicture")->trigger();
        QCOMPARE(c.s.messages.messages.size(), 1);
        QCOMPARE(c.s.messages.messages[0].caption, kCaptionError);
        QCOMPARE(c.s.messages.messages[0].owner, map);
    }
};

QTEST_MAIN(DemoResultsTest)
#include "demo_results_test.moc"
