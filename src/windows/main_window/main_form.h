#pragma once
// TMainForm: the frame of the experiment windows. Its menu and tool bar create, open, save,
// close and arrange experiments and start, pause and stop the demonstration of the active one;
// the items that need an experiment are off while none is open.

#include "windows/experiment_window/form_laba.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QFileDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace teplo {

class StatementPanel;
class TFormAbout;

class TMainForm : public QMainWindow, public LabaHost {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The single expression dialog, handed to every experiment window created afterwards.
    void SetInputExpForm(TInputExpForm* form) { inputExpForm_ = form; }
    // The about window that ItemAboutClick shows.
    void SetAboutForm(TFormAbout* form) { aboutForm_ = form; }

    // Shows a file dialog and answers the chosen name, empty when cancelled; tests put the
    // name in place of the dialog.
    std::function<QString(QFileDialog& dialog)> ChooseFile;
    // Where the statement file is looked for.
    QStringList StatementFiles;

    // The first showing of the window: the splash over it.
    void FormShow();

    TFormLaba* ActiveExperiment() const;
    QList<TFormLaba*> ExperimentWindows() const;
    QMdiArea& MdiArea() const { return *mdiArea_; }
    StatementPanel& PanelPostProblem() const { return *panel_; }
    QFileDialog& SaveDialog() const { return *saveDialog_; }
    QFileDialog& OpenDialog() const { return *openDialog_; }

    // LabaHost.
    void StopDemo(TFormLaba& window) override;
    void PauseDemo(TFormLaba& window) override;
    QAction* StepAction() override { return Item("ItemStep"); }
    void TickPageItem(int page) override;
    void SetDemoButtons(bool start, bool pause, bool stop) override;
    int ExperimentWindowCount() const override;
    void ChangeEnabledItemsWhereCloseExper(bool value) override;
    QString ChooseResultFile(QFileDialog& dialog) override { return ChooseFile(dialog); }
    QString StatementFile() const override;
    bool SaveBeforeClosing(TFormLaba& window) override;

public slots:
    void ItemNewClick();
    void ItemLoadExperClick();
    void ItemSaveExperClick();
    // «Сохранить как…»: Save under a new name, the dialog proposing the experiment's number.
    void ItemSaveAsClick();
    // «Сформировать отчет»: the chart menu's report of the active experiment.
    void ItemReportClick();
    // «Добавить график в отчет»: the active experiment's chart as it is now, for its next report.
    void ItemRasInBufClick();
    void ItemCloseExperClick();
    void ItemCloseAllClick();
    void ItemExitClick();
    void ItemPostProblemClick();
    void SpeedBtnClosePanelClick();
    // sender: one of the four page items.
    void ItemParamProblemClick(QAction* sender);
    void ItemToolBarClick();
    // sender: ItemCascade, ItemHoriz or ItemVert.
    void ItemCascadeClick(QAction* sender);
    void ItemHelpProblemClick();
    void ItemAboutClick();
    // «Анализ решения…» of the active experiment window.
    void ItemAnalysisWindowClick();
    void ItemStartClick();
    void ItemPauseClick();
    void ItemStopClick();
    // «Шаг»: one layer drawn; a stopped demonstration first takes Start's steps up to the initial
    // layer. It ends paused.
    void ItemStepClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // A new experiment window, not yet shown; may raise std::bad_alloc.
    virtual TFormLaba* CreateExperimentWindow();

private:
    // Building, in main_form.cpp.
    void SetNormalGeometry();
    void CreateMenu();
    void CreateToolBar();
    void CreateClientArea();
    void CreateDialogs();
    void ConnectCommands();
    void FormCreate();
    QAction* Item(const char* name) const;

    // Enabled states.
    void SetItemsEnabled(const char* const* names, std::size_t count, bool enabled);
    void SetPageItemsEnabled(bool paramPages);
    void ShowDemoState(std::uint8_t state);
    void SubWindowActivated(QMdiSubWindow* window);
    void UpdateWindowMenu();

    // Commands, in main_form_actions.cpp.
    TFormLaba* NewExperiment();
    // Save on a window: false when its dialog was cancelled; what writing raises escapes.
    enum class SaveName { Own, New };
    bool SaveWindow(TFormLaba& window, SaveName proposal);
    // The experiment file written, kept as saved and named in the window's title.
    void WriteWindow(TFormLaba& window, const QString& name);
    // Close all: false, with every window and item as it was, when a window may not close.
    bool CloseAllExperiments();
    void ApplyToolBarTick();

    // In main_form_demo.cpp: Start's steps before the timer, the entries taken, r checked, the
    // chart page shown, the initial layer computed at t = 0. False where one of them ends the
    // command.
    bool PrepareStart(TFormLaba& window);

    QMdiArea* mdiArea_ = nullptr;
    StatementPanel* panel_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QFileDialog* saveDialog_ = nullptr;
    QFileDialog* openDialog_ = nullptr;
    std::array<QAction*, 4> pageItems_{};
    TInputExpForm* inputExpForm_ = nullptr;
    TFormAbout* aboutForm_ = nullptr;
    int experimentCounter_ = 0;
};

}  // namespace teplo
