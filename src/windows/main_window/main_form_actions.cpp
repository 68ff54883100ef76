// The commands of the main window that create, open, save, close and arrange experiment
// windows, and those of the view and help menus.

#include "experiment/experiment.h"
#include "form/experiment_file.h"
#include "form/experiment_session.h"
#include "form/ini_document.h"
#include "results/report_entries.h"
#include "windows/application.h"
#include "windows/dialogs/about_form.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/help/help_topics.h"
#include "windows/help/help_viewer.h"
#include "windows/help/statement_panel.h"
#include "windows/main_window/main_form.h"
#include "windows/message_box.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <new>

namespace teplo {
namespace {

const char* const kNoMemory = "Внутренняя ошибка программы (не выделена память).";
const char* const kNoStatementFile = "Не найден файл, необходимый для программы.\nОбратитесь к разработчику.";
constexpr int kStatusMs = 8000;  // how long the status bar tells what a command did

// The experiment files take their names in UTF-8.
std::string Utf8Path(const QString& name) { return name.toStdString(); }

// The area's viewport as it is without scroll bars.
QSize ClientWithoutScrollBars(const QMdiArea& area)
{
    QSize client = area.viewport()->size();
    if (area.verticalScrollBar()->isVisible())
        client.rwidth() += area.verticalScrollBar()->width();
    if (area.horizontalScrollBar()->isVisible())
        client.rheight() += area.horizontalScrollBar()->height();
    return client;
}

// Strips of the client area, one window each: one above another for horizontal tiling,
// side by side for vertical. A window is never made smaller than its minimum: where the
// strips would be, the windows follow one another at that size and the area scrolls, its
// scroll bar taken from the strips' breadth.
void TileSubWindows(QMdiArea& area, Qt::Orientation direction)
{
    QList<QMdiSubWindow*> windows = area.subWindowList();
    windows.removeIf([](const QMdiSubWindow* window) { return window->isHidden() || window->isMinimized(); });
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()})
        bar->setValue(bar->minimum());  // the strips begin at the area's visible corner
    const QSize client = ClientWithoutScrollBars(area);

    // Sizes are handled as (along the strips' sequence, across it).
    const bool horizontal = direction == Qt::Horizontal;
    const auto along = [horizontal](QSize size) { return horizontal ? size.height() : size.width(); };
    const auto across = [horizontal](QSize size) { return horizontal ? size.width() : size.height(); };
    const int count = static_cast<int>(windows.size());
    QList<int> strips;
    QList<int> breadths;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        windows[i]->showNormal();
        const QSize least = windows[i]->minimumSizeHint().expandedTo(windows[i]->minimumSize());
        const int length = along(client);
        strips.append(std::max(length * (i + 1) / count - length * i / count, along(least)));
        breadths.append(across(least));
        total += strips.back();
    }
    int breadth = across(client);
    if (total > along(client))
        breadth -=
            horizontal ? area.verticalScrollBar()->sizeHint().width() : area.horizontalScrollBar()->sizeHint().height();
    int position = 0;
    for (int i = 0; i < count; ++i) {
        const int wide = std::max(breadth, breadths[i]);
        if (horizontal)
            windows[i]->setGeometry(0, position, wide, strips[i]);
        else
            windows[i]->setGeometry(position, 0, strips[i], wide);
        position += strips[i];
    }
}

}  // namespace

TFormLaba* TMainForm::CreateExperimentWindow() { return new TFormLaba(*this, inputExpForm_); }

void TMainForm::ItemNewClick() { NewExperiment(); }

TFormLaba* TMainForm::NewExperiment()
{
    TFormLaba* window = nullptr;
    try {
        window = CreateExperimentWindow();
    } catch (const std::bad_alloc&) {
        ShowMessage(this, QString::fromUtf8(kCaptionError), QString::fromUtf8(kNoMemory), QMessageBox::Critical,
                    QMessageBox::Ok | QMessageBox::Cancel);
        return nullptr;
    }
    ++experimentCounter_;
    window->SetName(QStringLiteral("Эксперимент №%1").arg(experimentCounter_));
    QMdiSubWindow* frame = mdiArea_->addSubWindow(window);
    frame->setWindowIcon(windowIcon());
    frame->show();
    mdiArea_->setActiveSubWindow(frame);
    ChangeEnabledItemsWhereCloseExper(true);
    ItemParamProblemClick(pageItems_[kPageProblem]);
    for (const End end : {End::Left, End::Right})
        window->Entries().SetKind(end, 0);
    window->ComboBoxLeftChange();
    window->ComboBoxRightChange();
    window->EditaaKeyPress(Sender::None());
    window->KeepSavedState();
    return window;
}

// The file is read before the window is made, so a file that cannot be read leaves no
// window behind; the error goes to the general report.
void TMainForm::ItemLoadExperClick()
{
    const QString name = ChooseFile(*openDialog_);
    if (name.isEmpty() || !PathExists(Utf8Path(name)))
        return;
    const IniDocument file = IniDocument::Load(Utf8Path(name));
    TFormLaba* window = NewExperiment();
    if (!window)
        return;
    ReadExperiment(file, window->Entries(), window->Params());
    window->ComboBoxLeftChange();
    window->ComboBoxRightChange();
    window->EditaaKeyPress(Sender::None());
    window->KeepSavedState();
    window->SetFile(name);
}

// A file that cannot be written, or a coefficient box that does not hold a number, raises
// the error for the general report; the file is left as it was.
void TMainForm::ItemSaveExperClick()
{
    if (TFormLaba* window = ActiveExperiment())
        SaveWindow(*window, SaveName::Own);
}

void TMainForm::ItemSaveAsClick()
{
    if (TFormLaba* window = ActiveExperiment())
        SaveWindow(*window, SaveName::New);
}

// The dialog proposes the window's own file for Save; for a new name, or a window without a file,
// the experiment's number, in the folder of its file if it has one: never the name another
// experiment was saved under last.
bool TMainForm::SaveWindow(TFormLaba& window, SaveName proposal)
{
    const QFileInfo file(window.File());
    const bool hasFile = !window.File().isEmpty();
    if (hasFile)
        saveDialog_->setDirectory(file.absolutePath());
    saveDialog_->selectFile(proposal == SaveName::Own && hasFile ? file.fileName() : window.Name());
    const QString name = ChooseFile(*saveDialog_);
    if (name.isEmpty())
        return false;
    WriteWindow(window, name);
    return true;
}

void TMainForm::WriteWindow(TFormLaba& window, const QString& name)
{
    SaveExperimentFile(Utf8Path(name), ModelToSave(window.Experiment()), window.Entries(), window.Params());
    window.KeepSavedState();
    window.SetFile(name);
}

// An experiment with a file goes into it at once; one without asks for a name.
bool TMainForm::SaveBeforeClosing(TFormLaba& window)
{
    try {
        if (window.File().isEmpty())
            return SaveWindow(window, SaveName::Own);
        WriteWindow(window, window.File());
        return true;
    } catch (const std::exception& error) {
        ReportError(error, &window);
        return false;
    }
}

// The question comes before any step of the command, so that «Отмена» leaves all as it was.
void TMainForm::ItemCloseExperClick()
{
    TFormLaba* window = ActiveExperiment();
    if (!window || !window->MayClose())
        return;
    if (ExperimentWindowCount() == 1)
        ChangeEnabledItemsWhereCloseExper(false);
    window->CloseAnswered();
}

void TMainForm::ItemCloseAllClick() { CloseAllExperiments(); }

// Every window is asked, in the order they close, before the first closes.
bool TMainForm::CloseAllExperiments()
{
    const QList<TFormLaba*> windows = ExperimentWindows();
    if (!std::all_of(windows.rbegin(), windows.rend(), [](TFormLaba* window) { return window->MayClose(); }))
        return false;
    ChangeEnabledItemsWhereCloseExper(false);
    std::for_each(windows.rbegin(), windows.rend(), [](TFormLaba* window) { window->CloseAnswered(); });
    return true;
}

void TMainForm::ItemExitClick() { close(); }

void TMainForm::ItemParamProblemClick(QAction* sender)
{
    TFormLaba* window = ActiveExperiment();
    const auto item = std::find(pageItems_.begin(), pageItems_.end(), sender);
    if (!window || item == pageItems_.end())
        return;
    sender->setChecked(true);
    window->ShowPage(static_cast<int>(item - pageItems_.begin()));
    window->PageControlChange();
}

void TMainForm::ItemToolBarClick()
{
    QAction* item = Item("ItemToolBar");
    item->setChecked(!item->isChecked());
    ApplyToolBarTick();
}

void TMainForm::ApplyToolBarTick() { toolBar_->setVisible(Item("ItemToolBar")->isChecked()); }

void TMainForm::ItemCascadeClick(QAction* sender)
{
    if (sender == Item("ItemCascade"))
        mdiArea_->cascadeSubWindows();
    else if (sender == Item("ItemHoriz"))
        TileSubWindows(*mdiArea_, Qt::Horizontal);
    else if (sender == Item("ItemVert"))
        TileSubWindows(*mdiArea_, Qt::Vertical);
}

void TMainForm::ItemHelpProblemClick() { ShowHelp(this, kHelpMenuTopic); }

// The command of the chart's menu, on the active experiment.
void TMainForm::ItemReportClick()
{
    if (TFormLaba* window = ActiveExperiment())
        window->Results().SaveReport();
}

void TMainForm::ItemRasInBufClick()
{
    TFormLaba* window = ActiveExperiment();
    if (!window)
        return;
    if (const std::optional<QString> moment = window->Results().AddChartToReport())
        statusBar()->showMessage(QStringLiteral("График (%1) добавлен в отчёт; графиков для отчёта: %2.")
                                     .arg(*moment)
                                     .arg(window->Results().AddedChartCount()),
                                 kStatusMs);
}

void TMainForm::ItemAnalysisWindowClick()
{
    if (TFormLaba* window = ActiveExperiment())
        window->Results().ShowAnalysis();
}

void TMainForm::ItemAboutClick()
{
    if (aboutForm_)
        aboutForm_->exec();
}

// The statement is built anew at every toggle, also the one that hides the panel, from the
// experiment window active at that moment.
void TMainForm::ItemPostProblemClick()
{
    const bool shown = panel_->isHidden();
    panel_->setVisible(shown);
    Item("ItemPostProblem")->setChecked(shown);
    TFormLaba* window = ActiveExperiment();
    if (!window)
        return;
    panel_->Clear();
    const QString file = StatementFile();
    if (file.isEmpty() || !panel_->ShowStatement(file, StatementValuesOf(window->Experiment(), window->Entries())))
        ShowMessage(this, QString::fromUtf8(kCaptionError), QString::fromUtf8(kNoStatementFile), QMessageBox::Critical);
}

QString TMainForm::StatementFile() const { return FindStatementFile(StatementFiles); }

void TMainForm::SpeedBtnClosePanelClick() { ItemPostProblemClick(); }

}  // namespace teplo
