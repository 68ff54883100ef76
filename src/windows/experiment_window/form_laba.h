#pragma once
// TFormLaba: the window of one experiment. It shows the entries of its experiment on three
// pages and the demonstration chart on the fourth, hands every confirmed entry to the
// validation routine and the model, and shows what they answer.

#include "form/demo_rules.h"
#include "form/entry_boxes.h"
#include "form/saved_state.h"
#include "form/validation.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace teplo {

class AmplificationPlot;
class DemoChart;
class DemoComparison;
class DemoResults;
class FocusExitWatcher;
class ParamGrid;
class ParamTable;
class StencilProbe;
class TExperiment;
class TFormLaba;
class TInputExpForm;
class WidgetEntryBoxes;
struct EntryControls;

// What an experiment window asks of the main window.
class LabaHost {
public:
    virtual ~LabaHost() = default;
    // The main window's Stop for this window: timer off, the initial layer drawn, DemoState 2.
    virtual void StopDemo(TFormLaba& window) = 0;
    // The demonstration of this window pauses by itself: timer off, DemoState 1.
    virtual void PauseDemo(TFormLaba& window) = 0;
    // «Шаг», the main window's one command for it (F8), which the chart's menu offers too.
    virtual QAction* StepAction() = 0;
    // Ticks the page item of page 0..3 (ItemParamProblem … ItemRaschet).
    virtual void TickPageItem(int page) = 0;
    virtual void SetDemoButtons(bool start, bool pause, bool stop) = 0;
    virtual int ExperimentWindowCount() const = 0;
    virtual void ChangeEnabledItemsWhereCloseExper(bool value) = 0;
    // The name of a file to write, asked through the dialog; empty when cancelled.
    virtual QString ChooseResultFile(QFileDialog& dialog) = 0;
    // The statement file as the statement panel finds it; empty when there is none.
    virtual QString StatementFile() const = 0;
    // The Save command on this window, for «Да» of the question on closing: false when the
    // user cancelled its dialog or it failed (the failure is shown).
    virtual bool SaveBeforeClosing(TFormLaba& window) = 0;
};

inline constexpr std::uint8_t kDemoRunning = 0;
inline constexpr std::uint8_t kDemoPaused = 1;
inline constexpr std::uint8_t kDemoStopped = 2;

inline constexpr int kPageProblem = 0;
inline constexpr int kPageFunction = 1;
inline constexpr int kPageRaschet = 2;
inline constexpr int kPageDemo = 3;

class TFormLaba final : public QWidget {
    Q_OBJECT

public:
    // inputExpForm: the program's single expression dialog; without one the "..." buttons do
    // nothing.
    TFormLaba(LabaHost& host, TInputExpForm* inputExpForm, QWidget* parent = nullptr);
    ~TFormLaba() override;

    // 0 running, 1 paused, 2 stopped; written by the main window's Start, Pause and Stop.
    std::uint8_t DemoState = kDemoStopped;
    // An entry was edited since the chart page was last entered.
    bool ParamsChanged = false;

    TExperiment& Experiment() { return *experiment_; }
    QTimer& Timer() { return timer_; }
    // The texts, histories, kinds and time-step mode, for the experiment file.
    EntryBoxes& Entries();
    // GridParam, the parameter table of the experiment.
    ParamTable& Params();
    QTabWidget& PageControl() { return *pageControl_; }
    DemoChart& Chart() { return *chart_; }
    // The chart's context menu and what it keeps: references, the run's history, the map.
    DemoResults& Results() { return *results_; }

    // The validation routine for Enter in sender; Sender::None() takes every entry.
    void EditaaKeyPress(Sender sender);
    void ComboBoxLeftChange();
    void ComboBoxRightChange();
    void RadioButton1Click();
    void BtnUpdateRaschetParamsClick();
    // The reaction to the page now shown.
    void PageControlChange();
    // The main window's demonstration buttons from DemoState; run when the window becomes
    // the active child window.
    void FormActivate();
    bool ShowMessageWrongFunc(const std::string& text);
    bool ShowMessageWrongFuncWhenStart(int code);

    // For Start, Pause and Stop.
    // Shows page index without the page reaction, as the program's own choice.
    void ShowPage(int index);
    // Series3 becomes the experiment's current layer; the chart's title tells its time and number.
    void DrawCurrentLayer();
    // Stop's work on this window: the timer off, the initial layer computed and drawn,
    // DemoState stopped. False, with state and chart as they were, when the initial layer
    // reports an evaluation error (its message is shown).
    bool ResetDemonstration();
    // The initial layer computed, as Start computes it at t = 0; false when it reports an
    // evaluation error (its message is shown).
    bool ComputeInitialLayer();
    // «Шаг» on a paused demonstration: one layer computed and drawn, as a tick computes it.
    void StepLayer();
    // «Слоёв за такт»: the layers a tick computes before it draws the last.
    int LayersPerTick() const;
    // The number of the layer the chart shows.
    std::int64_t LayerNumber() const { return run_->layer(); }
    // The three parameter pages take input or not; the chart page always does, but for the
    // choice «Сравнить схемы», which follows them.
    void SetParamPagesEnabled(bool enabled);
    // Start's check of «Сравнить схемы»: a weight that does not read, entries not taken or a
    // compared scheme unstable at this r (unless allowed) are said, and refuse the run.
    bool CompareRefused();
    // The weights compared, their models and curves.
    DemoComparison& Comparison() { return *comparison_; }

    // Whether Save would now write other than it wrote last, or would have written right after
    // New or Open.
    bool HasUnsavedWork() const;
    // What Save would write now is kept as saved: after New, Open and Save.
    void KeepSavedState();
    // Asked before the window closes, true when it may: with unsaved work the user is asked
    // whether to save it; «Да» saves first (a cancelled or failed save keeps the window), «Нет»
    // lets the work go, «Отмена» keeps the window.
    bool MayClose();
    // Closes the window's frame; MayClose has been asked already.
    void CloseAnswered();

    // The name its creator gives it, "Эксперимент №N", and the file Save or Open gave it: the
    // title names both, "Эксперимент №1 — sinus.etp", marked as modified while Save would write
    // other than it wrote last.
    void SetName(const QString& name);
    const QString& Name() const { return name_; }
    void SetFile(const QString& path);
    const QString& File() const { return file_; }
    // The title as it reads, without the mark.
    QString Caption() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class EntryReport;

    // Controls, in form_laba_pages.cpp.
    void CreateControls(EntryControls& entries);
    QWidget* CreatePageProblem(EntryControls& entries);
    QLayout* CreateEndHalf(QGroupBox* group, int end, EntryControls& entries);
    QWidget* CreatePageFunction(EntryControls& entries);
    QGroupBox* CreateExactGroup(QWidget* page, EntryControls& entries);
    QWidget* CreatePageRaschet(EntryControls& entries);
    QWidget* CreatePageDemo(EntryControls& entries);
    // «Сравнить схемы», in form_laba_compare.cpp.
    QWidget* CreateComparePanel(QWidget* page, EntryControls& entries);
    void CompareClick();
    void ComparedWeightEntry(std::size_t k);
    void FocusComparedWeight(std::size_t k);
    void ComparisonChanged();
    void SetComparisonEnabled(bool enabled);
    // The frame «Разностная схема», in form_laba_scheme.cpp, with what it shows.
    QWidget* CreateSchemeFrame(QWidget* parent, EntryControls& entries);
    QCheckBox* CreateUnstableCheck(QWidget* parent, EntryControls& entries);
    void ShowScheme();
    void SchemeChoiceClick(double sigma);
    QLineEdit* NewEdit(QWidget* parent, Box box, EntryControls& entries);
    QComboBox* NewFunctionBox(QWidget* parent, Box box, EntryControls& entries);
    QPushButton* NewDialogButton(QWidget* parent, const char* name);
    void ConnectEntry(QWidget* control, Box box);

    void FormCreate();
    void FormShow();
    void FormClose();
    void InitParametrs();
    void EditaaExit(Box box);
    void EditLChange();
    void cmbmuClick(Box box);
    void KindChange(End end);
    void ChangeImages();
    void BtnCrfClick(const QObject* sender);
    void GridParamKeyPress();
    void GridParamExit();
    void TimerTimer();
    // Up to `layers` layers, each checked by the per-layer rules, then the last one drawn.
    void Tick(int layers);
    std::string GrownMessage(std::optional<std::size_t> scheme) const;
    void TrackBarScoreChange(int position);
    void TrackBarZoomChange(int position);

    std::optional<std::string> TextToSaveNow() const;
    void ShowTitle();
    // windowModified follows whether Save would write other than it wrote last, for a window
    // with a file (only its title has the mark's place).
    void ShowModified();
    // Every change of an entry, a tick or the grid runs ShowModified.
    void WatchModified();
    void ShowEntryMessage(const EntryMessage& message);
    void FocusBox(Box box);
    void BringPage(int index);
    void ShowChangedWarning();
    // The stencil of a node of the layer shown, while the demonstration is paused or stopped.
    std::optional<QString> NodeExplanation(std::int32_t node);
    QComboBox* KindList(End end) const;
    QWidget* Named(const char* name) const;

    LabaHost& host_;
    TInputExpForm* inputExpForm_;
    QTabWidget* pageControl_ = nullptr;
    ParamGrid* grid_ = nullptr;
    DemoChart* chart_ = nullptr;
    QLabel* labR_ = nullptr;
    QLabel* labStability_ = nullptr;
    QLabel* labAmplification_ = nullptr;
    QLabel* labRefusal_ = nullptr;
    AmplificationPlot* amplification_ = nullptr;
    QButtonGroup* schemeChoices_ = nullptr;
    QComboBox* layersPerTick_ = nullptr;
    QCheckBox* compare_ = nullptr;
    StencilProbe* stencil_ = nullptr;
    QTimer timer_;
    FocusExitWatcher* focusWatcher_ = nullptr;
    std::unique_ptr<WidgetEntryBoxes> entries_;
    std::unique_ptr<TExperiment> experiment_;
    std::unique_ptr<DemoComparison> comparison_;
    std::unique_ptr<DemoResults> results_;
    // The demonstration's layers; its number is that of the layer drawn.
    std::unique_ptr<LayerRun> run_;
    bool shown_ = false;
    SavedState saved_;
    bool closeAnswered_ = false;
    QString name_;
    QString file_;
};

}  // namespace teplo
