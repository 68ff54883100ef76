// Renders the windows offscreen to PNG files, so a person can look at every window and page at
// the smallest size and at a large one:
//   QT_QPA_PLATFORM=offscreen build/tests/windows/teplo-grab OUT_FOLDER
// With --readme only the pictures of the README, in the form they are kept under docs/:
//   LANG=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen build/tests/windows/teplo-grab --readme docs
#include "engine/numbers.h"
#include "windows/application.h"
#include "windows/dialogs/about_form.h"
#include "windows/dialogs/input_exp_form.h"
#include "windows/dialogs/splash_form.h"
#include "windows/experiment_window/analysis_window.h"
#include "windows/experiment_window/convergence_dialog.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/param_grid.h"
#include "windows/main_window/main_form.h"
#include "windows/message_box.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

using teplo::Box;
using teplo::TFormLaba;
using teplo::TMainForm;

constexpr QSize kLarge(1600, 1000);
constexpr QSize kNormal(1024, 720);
constexpr QSize kMapSize(720, 480);

class Grabber {
public:
    Grabber(const QDir& folder, bool readmeOnly) : folder_(folder), readmeOnly_(readmeOnly) {}

    // Pictures of the README are written in both modes, the others only without --readme.
    void Save(QWidget& widget, const QString& name, bool readme = false)
    {
        if (readmeOnly_ && !readme)
            return;
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QString path = folder_.filePath(name + QStringLiteral(".png"));
        // Quality 0: the strongest compression, so that the pictures kept stay small.
        if (!widget.grab().save(path, "PNG", 0))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }

private:
    QDir folder_;
    bool readmeOnly_;
};

QString WithSeparator(const char* text)
{
    return QString::fromLatin1(text).replace(QLatin1Char(','), QLatin1Char(teplo::DecimalSeparator()));
}

void Confirm(TFormLaba& window, Box box, const QString& text)
{
    window.Entries().SetText(box, text.toStdString());
    window.EditaaKeyPress(teplo::Sender::Entry(box));
}

// A main window of the given outer size, not maximised, with one experiment window: a source
// with a free parameter, so that the parameter page has something to show.
struct Session {
    explicit Session(QSize size)
    {
        main.setWindowState(Qt::WindowNoState);
        main.resize(size);
        main.show();
        main.SetInputExpForm(new teplo::TInputExpForm(&main));
        main.ItemNewClick();
        window = main.ActiveExperiment();
        Confirm(*window, Box::cmbf, WithSeparator("c*sin(3,14*x/l)"));
        window->Params().SetCell(1, 1, WithSeparator("0,5").toStdString());
        window->ParamsChanged = true;
    }

    QMdiSubWindow& Frame() const { return *qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

    void ShowPage(int page)
    {
        window->PageControl().setCurrentIndex(page);  // the user's choice, with its reaction
    }

    // Start from the chart page, then as many ticks as given; the timer is left off, so the
    // picture stays as it was taken.
    void Run(int ticks)
    {
        ShowPage(teplo::kPageDemo);
        main.ItemStartClick();
        window->Timer().stop();
        Tick(ticks);
    }

    void Tick(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            QMetaObject::invokeMethod(&window->Timer(), "timeout");
    }

    TMainForm main;
    TFormLaba* window = nullptr;
};

// The chart with u(x,0) and three pinned moments of a run towards its steady state, then the
// map of that run.
void GrabReferencesAndMap(Grabber& grab)
{
    Session s(kNormal);
    s.Frame().showMaximized();
    Confirm(*s.window, Box::Editdeltat, WithSeparator("0,018"));
    teplo::DemoResults& results = s.window->Results();
    results.ShowInitial(true);
    s.Run(0);
    for (int ticks : {10, 30, 60}) {
        s.Tick(ticks);
        results.PinCurve();
    }
    s.Tick(150);
    grab.Save(s.window->Chart(), QStringLiteral("chart-references"), true);
    results.ShowMap();
    teplo::RunMapWindow& map = *results.MapWindow();
    map.resize(kMapSize);
    grab.Save(map, QStringLiteral("run-map"), true);
    map.close();
}

// A rod with a known exact solution on a coarse grid: U dashed beside the curve with the error in
// the title, the analysis of the run and a convergence study of it.
void GrabExactSolution(Grabber& grab)
{
    Session s(kNormal);
    s.Frame().showMaximized();
    const QString pi = WithSeparator("3,14159265358979");
    const std::pair<Box, QString> entries[] = {
        {Box::Editb, "0"},
        {Box::Editn, "5"},
        {Box::Editdeltat, WithSeparator("1,6")},
        {Box::cmbf, "0"},
        {Box::cmbfi, "sin(" + pi + "*x/l)"},
        {Box::cmbmu, "0"},
        {Box::cmbnu, "0"},
        {Box::cmbU, "sin(" + pi + "*x/l)*exp(-" + pi + "^2*t/l^2)"},
    };
    for (const auto& [box, text] : entries)
        Confirm(*s.window, box, text);
    s.Run(3);
    grab.Save(s.window->Chart(), QStringLiteral("exact-solution"), true);
    teplo::DemoAnalysis& analysis = s.window->Results().Analysis();
    analysis.ShowAnalysis();
    grab.Save(*analysis.Window(), QStringLiteral("analysis-error"));
    analysis.Window()->close();
    analysis.StudyConvergence();
    teplo::ConvergenceDialog& study = *analysis.Dialog();
    study.Start();
    while (study.Running() || !study.Result())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    grab.Save(study, QStringLiteral("convergence"), true);
    study.close();
}

// The scheme lab: the calculation page of an explicit scheme past its threshold, the unstable run
// allowed, and the saw-tooth it grows into, paused by the growth guard.
void GrabScheme(Grabber& grab)
{
    Session s(kNormal);
    s.Frame().resize(s.Frame().minimumSizeHint());
    TFormLaba& w = *s.window;
    for (const auto& [box, text] : {std::pair{Box::EditL, "1"},
                                    {Box::Editb, "0"},
                                    {Box::Editn, "20"},
                                    {Box::Editdeltat, "0,0015"},
                                    {Box::cmbf, "0"},
                                    {Box::cmbmu, "0"},
                                    {Box::cmbnu, "0"},
                                    {Box::cmbfi, "sin(3,14159265*x/l)"}})
        w.Entries().SetText(box, WithSeparator(text).toStdString());
    w.Entries().SetChecked(teplo::Check::Unstable, true);
    w.EditaaKeyPress(teplo::Sender::None());
    s.ShowPage(teplo::kPageRaschet);
    grab.Save(w, QStringLiteral("scheme-page"), true);
    auto* perTick = w.findChild<QComboBox*>(QStringLiteral("ComboLayersPerTick"));
    perTick->setCurrentIndex(perTick->findText(QStringLiteral("1000")));
    s.Run(1);
    grab.Save(w, QStringLiteral("scheme-sawtooth"), true);
    // The stencil of the middle node, as a rest of the pointer on it shows it.
    teplo::DemoChart& chart = w.Chart();
    const QPoint at = chart.mapFromScene(chart.PositionOf(chart.Curve()[10]));
    QHelpEvent rest(QEvent::ToolTip, at, chart.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(chart.viewport(), &rest);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            grab.Save(*top, QStringLiteral("scheme-stencil"), true);
}

// The pages of the experiment window at one size, the kinds 1 and 2 of the ends and the T and m
// mode included.
void GrabPages(Grabber& grab, Session& s, const QString& size, bool readme)
{
    for (int page = 0; page < s.window->PageControl().count(); ++page) {
        s.ShowPage(page);
        grab.Save(*s.window, QStringLiteral("experiment-%1-page%2").arg(size).arg(page), readme);
    }
    s.ShowPage(teplo::kPageProblem);
    s.window->Entries().SetKind(teplo::End::Left, 1);
    s.window->ComboBoxLeftChange();
    s.window->Entries().SetKind(teplo::End::Right, 2);
    s.window->ComboBoxRightChange();
    grab.Save(*s.window, QStringLiteral("experiment-%1-page0-kinds12").arg(size));
    s.ShowPage(teplo::kPageRaschet);
    s.window->Entries().SetDeltaTMode(false);
    grab.Save(*s.window, QStringLiteral("experiment-%1-page2-tm").arg(size));
    s.window->Entries().SetDeltaTMode(true);
    for (teplo::End end : {teplo::End::Left, teplo::End::Right})
        s.window->Entries().SetKind(end, 0);
    s.window->ComboBoxLeftChange();
    s.window->ComboBoxRightChange();
}

}  // namespace

int main(int argc, char** argv)
{
    teplo::Application app(argc, argv);
    const bool readme = argc == 3 && QByteArray(argv[1]) == "--readme";
    if (argc != 2 && !readme) {
        std::fprintf(stderr, "usage: teplo-grab [--readme] OUT_FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
    folder.mkpath(QStringLiteral("."));
    Grabber grab(folder, readme);
    // A message box would wait for a person: none is expected, any is told.
    teplo::SetMessageHandler(
        [](QWidget*, const QString& caption, const QString& text, QMessageBox::Icon, QMessageBox::StandardButtons) {
            std::fprintf(stderr, "message %s: %s\n", qPrintable(caption), qPrintable(text));
            return QMessageBox::Ok;
        });

    {
        // The experiment window at its smallest, in the main window of its normal size.
        Session s(kNormal);
        s.Frame().resize(s.Frame().minimumSizeHint());
        GrabPages(grab, s, QStringLiteral("min"), true);
        s.Frame().showMaximized();
        s.Run(60);
        grab.Save(s.main, QStringLiteral("main-running"), true);
    }
    {
        // Maximised in a large main window.
        Session s(kLarge);
        s.Frame().showMaximized();
        GrabPages(grab, s, QStringLiteral("large"), false);
        s.Run(120);
        grab.Save(s.main, QStringLiteral("main-large-running"));
        s.main.ItemStopClick();
        grab.Save(*s.window, QStringLiteral("experiment-large-stopped"));
    }

    GrabReferencesAndMap(grab);
    GrabExactSolution(grab);
    GrabScheme(grab);

    teplo::TInputExpForm dialog;
    dialog.ExpEdit()->setText(WithSeparator("0,3*sin(3,14*x/l)+0,1*x+0,1"));
    dialog.show();
    grab.Save(dialog, QStringLiteral("expression-dialog"), true);
    teplo::TFormAbout about;
    about.show();
    grab.Save(about, QStringLiteral("about"));
    auto* splash = new teplo::TFormSplash;
    splash->show();
    grab.Save(*splash, QStringLiteral("splash"));
    splash->close();
    return 0;
}
