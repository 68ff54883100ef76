// The demonstration commands of the main window: Start, Pause and «Шаг» on the active
// experiment window, Stop on any, and the pause a window's demonstration comes to by itself.

#include "experiment/experiment.h"
#include "form/stability.h"
#include "windows/main_window/main_form.h"

#include <QAction>

namespace teplo {
namespace {

// It runs if it was stopped, and stops if it was running.
void InvertTimer(QTimer& timer)
{
    if (timer.isActive())
        timer.stop();
    else
        timer.start();
}

}  // namespace

void TMainForm::ItemStartClick()
{
    TFormLaba* window = ActiveExperiment();
    if (!window || !PrepareStart(*window))
        return;
    InvertTimer(window->Timer());
    window->DemoState = kDemoRunning;
    ShowDemoState(kDemoRunning);
    window->SetParamPagesEnabled(false);
}

bool TMainForm::PrepareStart(TFormLaba& window)
{
    const TExperiment& experiment = window.Experiment();
    if (window.ParamsChanged) {
        window.EditaaKeyPress(Sender::None());
        window.ParamsChanged = true;
    }
    if (RunRefused(experiment, window.Entries().Checked(Check::Unstable))) {
        window.BtnUpdateRaschetParamsClick();
        return false;
    }
    if (window.CompareRefused())
        return false;
    // The demonstration is seen where it runs, and the page reaction there takes the
    // entries just validated as drawn: they are no changes for the first tick to report.
    window.ShowPage(kPageDemo);
    TickPageItem(kPageDemo);
    window.PageControlChange();
    return experiment.t() != 0 || window.ComputeInitialLayer();
}

// Paused before the layer, so that nothing takes the window for stopped and resets it.
void TMainForm::ItemStepClick()
{
    TFormLaba* window = ActiveExperiment();
    if (!window || window->DemoState == kDemoRunning)
        return;
    if (window->DemoState != kDemoPaused && !PrepareStart(*window))
        return;
    PauseDemo(*window);
    window->StepLayer();
}

void TMainForm::ItemPauseClick()
{
    TFormLaba* window = ActiveExperiment();
    if (!window)
        return;
    window->PageControlChange();
    InvertTimer(window->Timer());
    window->DemoState = kDemoPaused;
    ShowDemoState(kDemoPaused);
    window->SetParamPagesEnabled(false);
}

void TMainForm::PauseDemo(TFormLaba& window)
{
    window.Timer().stop();
    window.DemoState = kDemoPaused;
    window.SetParamPagesEnabled(false);
    if (&window == ActiveExperiment())
        ShowDemoState(kDemoPaused);
}

void TMainForm::ItemStopClick()
{
    if (TFormLaba* window = ActiveExperiment())
        StopDemo(*window);
}

// The main window's items show the active window's state; another window shows its own
// when it is activated.
void TMainForm::StopDemo(TFormLaba& window)
{
    const bool active = &window == ActiveExperiment();
    if (active)
        TickPageItem(kPageDemo);
    if (!window.ResetDemonstration())
        return;
    window.SetParamPagesEnabled(true);
    if (active)
        ShowDemoState(kDemoStopped);
}

}  // namespace teplo
