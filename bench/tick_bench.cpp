// The speed of one demonstration tick of the real windows, offscreen, with one and with four
// experiment windows at the fastest pace (5 ms), at n = 50, 2000, 20000 and 100000.
// First, by hand, every window in turn: the step (NextLayer) and the redraw (DrawCurrentLayer,
// which replaces the curve and fits the axes, then the events until the chart has painted).
// Then the same windows started as the user starts them, their own timers ticking for a
// while: the ticks each window made per second, the time of each tick (the timer's event: the
// step and the new curve) and of each paint of a chart, and the processor time the process
// took a tick (all its threads, the model's included) and in all.
// The last cases again with the chart's extras: u(x,0) and eight pinned curves beside the curve,
// the map of the run open (its redraws timed too); then one window with an exact solution U, drawn
// dashed beside the curve at every tick with the layer's error in the title; then one window
// comparing three schemes (σ = 0 beside ½ and 1, «Сравнить схемы»), its tick stepping all three.
// Budget: a tick well under 5 ms at n = 50; at n = 2000 with four windows running, their four
// ticks within the 5 ms in which they are due; one window at n = 100000 at 150 ticks a second,
// four at n = 20000 at 100 each.
// With arguments, only the cases of the partitions named: tick_bench 100000 20000.
// Prints the figures, and a line "summary" a case for bench/compare_ticks.sh; not a test.

#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/application.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/main_window/main_form.h"
#include "windows/message_box.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace teplo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Samples {
public:
    void Add(double ms) { ms_.push_back(ms); }
    double Mean() const
    {
        double sum = 0;
        for (double ms : ms_)
            sum += ms;
        return ms_.empty() ? 0 : sum / static_cast<double>(ms_.size());
    }
    void Append(const Samples& other) { ms_.insert(ms_.end(), other.ms_.begin(), other.ms_.end()); }
    std::size_t Count() const { return ms_.size(); }

    void Print(const char* what) const
    {
        if (ms_.empty()) {
            std::printf("    %-22s none\n", what);
            return;
        }
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double ms : sorted)
            sum += ms;
        const auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
        std::printf("    %-22s mean %7.3f  p50 %7.3f  p95 %7.3f  max %7.3f ms  (%zu)\n", what, sum / sorted.size(),
                    at(0.5), at(0.95), sorted.back(), sorted.size());
    }

private:
    std::vector<double> ms_;
};

// Times the events of a tick: the timer event of a window's demonstration timer (the step and
// the new curve) and the paint of its chart.
class TimingApplication final : public QApplication {
public:
    using QApplication::QApplication;

    void Watch(QObject* receiver, QEvent::Type type, Samples* samples) { watched_.insert(receiver, {type, samples}); }
    void Forget() { watched_.clear(); }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const auto found = watched_.constFind(receiver);
        if (found == watched_.constEnd() || found->type != event->type())
            return QApplication::notify(receiver, event);
        Samples* samples = found->samples;
        const Clock::time_point start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        samples->Add(MsSince(start));
        return done;
    }

private:
    struct Watched {
        QEvent::Type type;
        Samples* samples;
    };
    QHash<QObject*, Watched> watched_;
};

struct Case {
    int windows;
    int n;
    const char* dt;        // keeps r = dt·a²/h² below 0.5 at the case's n
    int ticks;             // by hand, per window
    bool extras = false;   // u(x,0), eight pinned curves and the map
    bool exact = false;    // an exact solution U, dashed beside the curve with its error in the title
    bool compare = false;  // σ = ½ and 1 compared beside σ = 0
};

constexpr Case kCases[] = {
    {1, 50, "0,003", 600},
    {4, 50, "0,003", 300},
    {1, 2000, "0,00001", 300},
    {4, 2000, "0,00001", 150},
    {1, 2000, "0,00001", 300, true},
    {4, 2000, "0,00001", 150, true},
    {1, 20000, "0,0000001", 150},
    {4, 20000, "0,0000001", 75},
    {1, 100000, "0,000000004", 100},
    {4, 100000, "0,000000004", 50},
    {1, 2000, "0,00001", 300, false, true},
    {1, 20000, "0,0000001", 150, false, true},
    {1, 100000, "0,000000004", 100, false, true},
    {1, 2000, "0,00001", 300, false, false, true},
    {1, 20000, "0,0000001", 150, false, false, true},
};
constexpr int kPinned = 8;
constexpr int kWarmUp = 20;
constexpr int kTimedRunMs = 2000;

QAction* Item(TMainForm& form, const char* name)
{
    return form.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

QMdiSubWindow* FrameOf(TMainForm& form, TFormLaba* window)
{
    for (QMdiSubWindow* frame : form.MdiArea().subWindowList())
        if (frame->widget() == window)
            return frame;
    return nullptr;
}

// A window made by New, with the case's partition and time step, at the fastest pace, showing
// its chart page.
TFormLaba* NewWindow(TMainForm& form, const Case& c)
{
    Item(form, "ItemNew")->trigger();
    TFormLaba* window = form.ActiveExperiment();
    window->Entries().SetText(Box::Editn, std::to_string(c.n));
    std::string dt = c.dt;
    std::replace(dt.begin(), dt.end(), ',', DecimalSeparator());
    window->Entries().SetText(Box::Editdeltat, dt);
    if (c.exact) {
        std::string exact = "0,6+0,3*sin(3,14*x/l)*exp(-t)";
        std::replace(exact.begin(), exact.end(), ',', DecimalSeparator());
        window->Entries().SetText(Box::cmbU, exact);
    }
    if (c.compare)
        window->Entries().SetComparison({true, {RealForm(0.5), "1"}});
    window->EditaaKeyPress(Sender::None());
    auto* pace = window->findChild<QSlider*>(QStringLiteral("TrackBarScore"));
    pace->setValue(1);
    pace->setValue(0);
    Item(form, "ItemRaschet")->trigger();
    return window;
}

// Events until the chart has painted since it had painted count times.
void SettlePaint(TFormLaba& window, const Samples& paints, std::size_t count)
{
    for (int pass = 0; pass < 5 && paints.Count() == count; ++pass)
        QCoreApplication::processEvents();
    if (paints.Count() == count)
        window.Chart().viewport()->repaint();
}

struct WindowSamples {
    Samples paints;
    Samples timerTicks;
    Samples mapPaints;
};

// u(x,0) shown, eight curves pinned some steps apart, the map open.
void AddExtras(TFormLaba& window)
{
    window.findChild<QAction*>(QStringLiteral("ItemShowInitial"))->setChecked(true);
    for (int k = 0; k < kPinned; ++k) {
        for (int step = 0; step < 5; ++step) {
            int code = 0;
            window.Experiment().NextLayer(code);
        }
        window.DrawCurrentLayer();
        window.Results().PinCurve();
    }
    window.Results().ShowMap();
}

void TimeByHand(const Case& c, const QList<TFormLaba*>& windows, std::vector<WindowSamples>& own)
{
    Samples step, redraw, tick, round;
    for (int r = 0; r < kWarmUp + c.ticks; ++r) {
        double roundMs = 0;
        for (qsizetype i = 0; i < windows.size(); ++i) {
            TFormLaba& window = *windows[i];
            const std::size_t painted = own[static_cast<std::size_t>(i)].paints.Count();
            const Clock::time_point start = Clock::now();
            int code = 0;
            // Compared, the step is the whole of a tick of one layer: every scheme's and the redraw.
            if (c.compare)
                window.StepLayer();
            else
                window.Experiment().NextLayer(code);
            const double stepMs = MsSince(start);
            if (!c.compare)
                window.DrawCurrentLayer();
            SettlePaint(window, own[static_cast<std::size_t>(i)].paints, painted);
            const double tickMs = MsSince(start);
            if (code != 0)
                std::printf("    code %d at t = %g\n", code, window.Experiment().t());
            if (r < kWarmUp)
                continue;
            step.Add(stepMs);
            redraw.Add(tickMs - stepMs);
            tick.Add(tickMs);
            roundMs += tickMs;
        }
        if (r >= kWarmUp)
            round.Add(roundMs);
    }
    std::printf("  by hand, %d ticks per window:\n", c.ticks);
    step.Print(c.compare ? "step of 3 (StepLayer)" : "step (NextLayer)");
    redraw.Print("redraw");
    tick.Print("tick");
    if (windows.size() > 1)
        round.Print("round of all windows");
}

void TimeRunning(const Case& c, TMainForm& form, const QList<TFormLaba*>& windows, std::vector<WindowSamples>& own,
                 TimingApplication& app)
{
    for (qsizetype i = 0; i < windows.size(); ++i) {
        WindowSamples& samples = own[static_cast<std::size_t>(i)];
        samples = {};
        form.MdiArea().setActiveSubWindow(FrameOf(form, windows[i]));
        Item(form, "ToolBtnStop")->trigger();
        Item(form, "ToolBtnStart")->trigger();
        app.Watch(&windows[i]->Timer(), QEvent::Timer, &samples.timerTicks);
        if (RunMapWindow* map = windows[i]->Results().MapWindow())
            app.Watch(map, QEvent::Paint, &samples.mapPaints);
    }
    QEventLoop loop;
    QTimer::singleShot(kTimedRunMs, &loop, &QEventLoop::quit);
    const std::clock_t cpuStart = std::clock();
    const Clock::time_point wallStart = Clock::now();
    loop.exec();
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wallMs = MsSince(wallStart);
    for (TFormLaba* window : windows)
        window->Timer().stop();
    Samples ticks, paints, mapPaints;
    std::printf("  on their own timers for %d ms; ticks per second by window:", kTimedRunMs);
    for (const WindowSamples& w : own) {
        std::printf(" %.0f", w.timerTicks.Count() * 1000.0 / kTimedRunMs);
        ticks.Append(w.timerTicks);
        paints.Append(w.paints);
        mapPaints.Append(w.mapPaints);
    }
    std::printf(" (due: 200)\n");
    ticks.Print("tick (timer event)");
    paints.Print("paint of a chart");
    if (mapPaints.Count() > 0)
        mapPaints.Print("paint of a map");
    const double perTick = ticks.Count() > 0 ? cpuMs / static_cast<double>(ticks.Count()) : 0;
    std::printf("    processor time         %.3f ms a tick, %.0f %% of one core in all\n", perTick,
                100 * cpuMs / wallMs);
    // The third column: 0 the curve alone, 1 with the extras, 2 with U, 3 three schemes compared.
    std::printf("  summary\t%d\t%d\t%d\t%.3f\t%.3f\t%.1f\t%.3f\t%.3f\n", c.windows, c.n,
                c.extras    ? 1
                : c.exact   ? 2
                : c.compare ? 3
                            : 0,
                ticks.Mean(), paints.Mean(), ticks.Count() * 1000.0 / kTimedRunMs / static_cast<double>(own.size()),
                perTick, mapPaints.Count() > 0 ? mapPaints.Mean() : 0.0);
}

void RunCase(TMainForm& form, TimingApplication& app, const Case& c)
{
    QList<TFormLaba*> windows;
    for (int i = 0; i < c.windows; ++i)
        windows.append(NewWindow(form, c));
    if (c.extras)
        for (TFormLaba* window : windows)
            AddExtras(*window);
    if (c.windows == 1)
        form.MdiArea().currentSubWindow()->showMaximized();
    else
        form.MdiArea().tileSubWindows();
    QCoreApplication::processEvents();

    std::vector<WindowSamples> own(static_cast<std::size_t>(c.windows));
    for (qsizetype i = 0; i < windows.size(); ++i)
        app.Watch(windows[i]->Chart().viewport(), QEvent::Paint, &own[static_cast<std::size_t>(i)].paints);
    const QSize chart = windows.front()->Chart().viewport()->size();
    std::printf("%d window%s, n = %d, r = %s, chart %dx%d pixels%s\n", c.windows, c.windows > 1 ? "s" : "", c.n,
                RealForm(windows.front()->Experiment().GetR()).c_str(), chart.width(), chart.height(),
                c.extras    ? ", u(x,0), 8 pinned curves and the map (640x480)"
                : c.exact   ? ", U dashed beside it"
                : c.compare ? ", σ = ½ and 1 compared beside σ = 0"
                            : "");
    TimeByHand(c, windows, own);
    TimeRunning(c, form, windows, own, app);
    app.Forget();
    Item(form, "ItemCloseAll")->trigger();
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    using namespace teplo;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::TimingApplication app(argc, argv);
    SetDecimalSeparator(LocaleDecimalSeparator(QLocale::system()));
    int messages = 0;
    SetMessageHandler([&](QWidget*, const QString& caption, const QString& text, QMessageBox::Icon,
                          QMessageBox::StandardButtons buttons) {
        // The windows close unsaved at the end of a case; anything else said is a fault of the case.
        if (buttons & QMessageBox::No)
            return QMessageBox::No;
        ++messages;
        std::printf("  message %s: %s\n", qPrintable(caption), qPrintable(text));
        return QMessageBox::Ok;
    });
    TMainForm form;
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 860);
    form.show();
    std::printf("main window %dx%d, chart render hints 0x%x\n", form.width(), form.height(),
                static_cast<unsigned>(DemoChart().renderHints()));
    const QStringList partitions = app.arguments().mid(1);
    QTimer::singleShot(0, &app, [&] {
        for (const bench::Case& c : bench::kCases)
            if (partitions.isEmpty() || partitions.contains(QString::number(c.n)))
                bench::RunCase(form, app, c);
        app.quit();
    });
    app.exec();
    return messages == 0 ? 0 : 1;
}
