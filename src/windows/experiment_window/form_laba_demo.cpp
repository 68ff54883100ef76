// The demonstration page of the experiment window: the timer's tick of one or several layers,
// each checked by the per-layer rules, the pace and zoom bars, the reaction to a change of page
// and to the window's activation.

#include "experiment/experiment.h"
#include "form/stability.h"
#include "form/stencil.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_comparison.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/widget_entry_boxes.h"
#include "windows/message_box.h"

#include <QComboBox>
#include <QTabWidget>

#include <optional>

namespace teplo {
namespace {

const char* const kCaptionWarning = "предупреждение";
const char* const kChangedWarning =
    "Параметры задачи, параметры рассчета или параметры функций были изменены.\nГрафик функции "
    "обновился!\nРассчет остановлен!";
const char* const kCaptionDemoError = "ошибка";
const char* const kDemoHalted = "Демонстрация численного метода будет приотановлена.";

}  // namespace

// The choice is read again on each tick, so a new number of layers takes effect at the next tick
// without restarting the timer.
void TFormLaba::TimerTimer() { Tick(LayersPerTick()); }

void TFormLaba::StepLayer() { Tick(1); }

int TFormLaba::LayersPerTick() const { return layersPerTick_->currentText().toInt(); }

void TFormLaba::Tick(int layers)
{
    if (ParamsChanged) {
        host_.StopDemo(*this);
        ShowChangedWarning();
        ParamsChanged = false;
        return;
    }
    const LayerStops stops = DemoStops(*experiment_, *entries_);
    run_->SetStops(stops);
    comparison_->SetStops(stops);
    std::optional<QString> paused;
    for (int k = 0; k < layers; ++k) {
        const ComparedVerdict step = comparison_->Next(*run_);
        const LayerVerdict& verdict = step.verdict;
        if (verdict.code != 0)
            timer_.stop();
        if (ShowMessageWrongFuncWhenStart(verdict.code)) {
            chart_->ClearCurve();
            results_->LayerCleared();
            host_.StopDemo(*this);
            ShowMessage(this, QString::fromUtf8(kCaptionDemoError), QString::fromUtf8(kDemoHalted),
                        QMessageBox::NoIcon);
            return;
        }
        results_->LayerComputed(*experiment_, run_->layer());
        if (verdict.Goes())
            continue;
        if (verdict.kind == LayerVerdict::Kind::Failed)
            break;  // a code without a message: the timer is off, the layer still drawn
        host_.PauseDemo(*this);
        if (verdict.kind == LayerVerdict::Kind::Grown)
            paused = QString::fromStdString(GrownMessage(step.scheme));
        break;
    }
    DrawCurrentLayer();
    if (paused)
        ShowMessage(this, QString::fromUtf8(kGrowthCaption), *paused, QMessageBox::NoIcon);
}

bool TFormLaba::ComputeInitialLayer()
{
    int code = 0;
    experiment_->InitLayers(code);
    if (ShowMessageWrongFuncWhenStart(code))
        return false;
    run_->Start();
    comparison_->Reset(DemoStops(*experiment_, *entries_));
    return true;
}

bool TFormLaba::ResetDemonstration()
{
    timer_.stop();
    if (!ComputeInitialLayer())
        return false;
    results_->StartAfresh();
    results_->LayerComputed(*experiment_, run_->layer());
    DrawCurrentLayer();
    DemoState = kDemoStopped;
    return true;
}

void TFormLaba::DrawCurrentLayer()
{
    Layer layer = results_->LayerToDraw(*experiment_, run_->layer());
    // The compared curves first, so that the ranges are fitted to all of them at once.
    chart_->SetCompared(comparison_->Curves(run_->layer()));
    chart_->SetCurve(layer);
    chart_->ShowTime(layer.t, layer.number);
    results_->LayerDrawn(std::move(layer));
}

// The guard's message names the compared scheme that grew.
std::string TFormLaba::GrownMessage(std::optional<std::size_t> scheme) const
{
    if (!scheme)
        return GrowthMessage(experiment_->GetR());
    const TExperiment& model = comparison_->Models().Model(*scheme);
    return ComparedGrowthMessage(model.sigma(), model.GetR());
}

// Milliseconds: the bar's 0 to 10 gives 5 to 105, and position 3 gives 35.
void TFormLaba::TrackBarScoreChange(int position) { timer_.setInterval(10 * position + 5); }

void TFormLaba::TrackBarZoomChange(int position) { chart_->Zoom(position); }

void TFormLaba::PageControlChange()
{
    const int page = pageControl_->currentIndex();
    if (page < kPageProblem || page > kPageDemo)
        return;
    if (page == kPageDemo) {
        // A stopped demonstration takes up edited entries silently; the warning below is for a run
        // that gets interrupted.
        if (DemoState == kDemoStopped)
            host_.StopDemo(*this);
        if ((DemoState == kDemoRunning || DemoState == kDemoPaused) && ParamsChanged) {
            host_.StopDemo(*this);
            ShowChangedWarning();
        }
    }
    host_.TickPageItem(page);
    // Other pages leave the flag standing, so an edit is still noticed on return to the chart.
    if (page == kPageDemo)
        ParamsChanged = false;
}

std::optional<QString> TFormLaba::NodeExplanation(std::int32_t node)
{
    if (DemoState == kDemoRunning || chart_->Curve().size() != experiment_->GetCount() || node < 0 ||
        node > experiment_->n())
        return std::nullopt;
    return QString::fromStdString(ExplainNode(*experiment_, node, run_->layer()));
}

void TFormLaba::ShowChangedWarning()
{
    ShowMessage(this, QString::fromUtf8(kCaptionWarning), QString::fromUtf8(kChangedWarning), QMessageBox::NoIcon);
}

void TFormLaba::FormActivate()
{
    switch (DemoState) {
    case kDemoRunning: host_.SetDemoButtons(false, true, true); break;
    case kDemoPaused: host_.SetDemoButtons(true, false, true); break;
    case kDemoStopped: host_.SetDemoButtons(true, false, false); break;
    default: break;
    }
}

}  // namespace teplo
