// The demonstration commands of the main window: Start and Pause on the active experiment
// window, Stop on any.

#include "experiment/experiment.h"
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
    if (!window)
        return;
    TExperiment& experiment = window->Experiment();
    if (window->ParamsChanged) {
        window->EditaaKeyPress(Sender::None());
        window->ParamsChanged = true;
    }
    if (RTooLarge(experiment.GetR())) {
        window->BtnUpdateRaschetParamsClick();
        return;
    }
    // The demonstration is seen where it runs, and the page reaction there takes the
    // entries just validated as drawn: they are no changes for the first tick to report.
    window->ShowPage(kPageDemo);
    TickPageItem(kPageDemo);
    window->PageControlChange();
    if (experiment.t() == 0) {
        int code = 0;
        experiment.InitLayers(code);
        if (window->ShowMessageWrongFuncWhenStart(code))
            return;
    }
    InvertTimer(window->Timer());
    window->DemoState = kDemoRunning;
    ShowDemoState(kDemoRunning);
    window->SetParamPagesEnabled(false);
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
