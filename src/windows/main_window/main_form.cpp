#include "windows/main_window/main_form.h"

#include "windows/application.h"

#include "windows/dialogs/splash_form.h"
#include "windows/help/statement_panel.h"
#include "windows/icons.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

namespace teplo {
namespace {

enum class Entry { Menu, Item, Check, Separator };

struct MenuEntry {
    Entry kind;
    const char* parent;  // null: the menu bar
    const char* name;
    const char* caption = "";
    const char* shortcut = "";
    int image = -1;
};

// A menu has to stand above its own entries, because CreateMenu looks the parent up among the
// menus built so far: ItemTile precedes ItemHoriz and ItemVert.
const MenuEntry kMenu[] = {
    {Entry::Menu, nullptr, "ItemFile", "&Файл"},
    {Entry::Item, "ItemFile", "ItemNew", "Созд&ать", "Ctrl+N", 3},
    {Entry::Item, "ItemFile", "ItemLoadExper", "&Открыть...", "Ctrl+O", 7},
    {Entry::Item, "ItemFile", "ItemCloseExper", "Закрыть", "Ctrl+Q", 4},
    {Entry::Separator, "ItemFile", "N1"},
    {Entry::Item, "ItemFile", "ItemSaveExper", "&Сохранить", "Ctrl+S", 6},
    {Entry::Item, "ItemFile", "N2", "Сохранить &как..."},
    {Entry::Item, "ItemFile", "ItemCloseAll", "&Закрыть все"},
    {Entry::Separator, "ItemFile", "N3"},
    {Entry::Item, "ItemFile", "ItemReport", "&Сформировать отчет"},
    {Entry::Item, "ItemFile", "ItemRasInBuf", "&Добавить график в отчет"},
    {Entry::Separator, "ItemFile", "ItemLine1"},
    {Entry::Item, "ItemFile", "ItemExit", "В&ыход", "Alt+F4", 8},
    {Entry::Menu, nullptr, "ItemView", "&Вид"},
    {Entry::Check, "ItemView", "ItemPostProblem", "Постановка задачи"},
    {Entry::Separator, "ItemView", "ItemLine4"},
    {Entry::Check, "ItemView", "ItemParamProblem", "Параметры задачи"},
    {Entry::Check, "ItemView", "ItemParamFunction", "Параметры функций"},
    {Entry::Check, "ItemView", "ItemParamRaschet", "Параметры расчета"},
    {Entry::Check, "ItemView", "ItemRaschet", "Расчет"},
    {Entry::Item, "ItemView", "ItemAnalysisWindow", "Анализ решения…"},
    {Entry::Separator, "ItemView", "ItemLine3"},
    {Entry::Check, "ItemView", "ItemToolBar", "Панель инструментов"},
    {Entry::Menu, nullptr, "ItemWindow", "&Окна"},
    {Entry::Item, "ItemWindow", "ItemCascade", "&Каскад"},
    {Entry::Menu, "ItemWindow", "ItemTile", "&Упорядочить"},
    {Entry::Item, "ItemTile", "ItemHoriz", "По &горизонтали"},
    {Entry::Item, "ItemTile", "ItemVert", "По &вертикали"},
    {Entry::Menu, nullptr, "ItemHelp", "&Помощь"},
    {Entry::Item, "ItemHelp", "ItemHelpProgram", "по программе", "Ctrl+F1", 5},
    {Entry::Item, "ItemHelp", "ItemHelpProblem", "по задаче", "F1"},
    {Entry::Separator, "ItemHelp", "ItemLine2"},
    {Entry::Item, "ItemHelp", "ItemAbout", "&О программе ...", "", 9},
};

constexpr QSize kNormalSize(1024, 720);

// The page items in page order, 0..3.
const char* const kPageItems[] = {"ItemParamProblem", "ItemParamFunction", "ItemParamRaschet", "ItemRaschet"};

// A row with an action reuses the menu's QAction, so its enabled state and its handler are common
// to both places. A row with a hint but no action makes a new QAction.
struct ToolButtonEntry {
    const char* name;    // a separator without hint
    const char* action;  // the menu item it shares; null: a command of its own, named like the button
    int image;
    const char* hint;
    const char* shortcut = "";  // of a command of its own, which the hint names
};

const ToolButtonEntry kToolButtons[] = {
    {"ToolBtnNewExper", "ItemNew", 3, "Создать новый эксперимент"},
    {"ToolBtnLoadExper", "ItemLoadExper", 7, "Загрузить новый эксперимент из файла"},
    {"ToolBtnSaveExper", "ItemSaveExper", 6, "Сохранить активный эксперимент"},
    {"ToolButton1", nullptr, -1, nullptr},
    {"ToolBtnStart", nullptr, 0, "Выполнить демонстрацию (F5)", "F5"},
    {"ToolBtnPause", nullptr, 1, "Приостановить демонстрацию (F6)", "F6"},
    {"ToolBtnStop", nullptr, 2, "Остановить демонстрацию (F7)", "F7"},
    {"ToolBtnStep", "ItemStep", -1, "Шаг: один слой, затем пауза (F8)"},
    {"ToolButton2", nullptr, -1, nullptr},
    {"ToolBtnHelpProblem", "ItemHelpProblem", 5, "Вызов справки по задаче"},
};

// The items that need an experiment, switched in two groups around the panel's toggle.
const char* const kExperimentItems[] = {"ItemSaveExper", "N2",           "ItemCloseExper",    "ItemCloseAll",
                                        "ItemReport",    "ItemRasInBuf", "ItemAnalysisWindow"};
const char* const kExperimentControls[] = {"ItemPostProblem",  "ItemParamProblem", "ItemParamFunction",
                                           "ItemParamRaschet", "ItemRaschet",      "ToolBtnStart",
                                           "ToolBtnPause",     "ToolBtnStop",      "ItemStep"};

// What the main window shows for the demonstration state of the active experiment window.
struct DemoItems {
    bool start, pause, stop;
    bool paramPages;  // the three parameter page items; ItemRaschet is always on
};

DemoItems DemoItemsOf(std::uint8_t state)
{
    switch (state) {
    case kDemoRunning: return {false, true, true, false};
    case kDemoPaused: return {true, false, true, false};
    default: return {true, false, false, true};
    }
}

// Relies on kDemoStopped being the highest demonstration state. SubWindowActivated asks this
// first, since DemoItemsOf would take an out-of-range value for stopped and unlock the parameter
// pages.
bool IsDemoState(std::uint8_t state) { return state <= kDemoStopped; }

QString RunDialog(QFileDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QFileDialog* NewExperimentDialog(QWidget* parent, const char* name, const char* title, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(parent, QString::fromUtf8(title));
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    // AnyFile accepts a name that does not exist yet, which saving needs. It lets such a name
    // through the open dialog too, so ItemLoadExperClick checks the path itself.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("etp"));
    dialog->setNameFilters({QStringLiteral("Файлы экспериментов (*.etp)"), QStringLiteral("Все файлы (*)")});
    return dialog;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), ChooseFile(RunDialog), StatementFiles(StatementFileCandidates())
{
    setWindowTitle(QStringLiteral("Численное решение уравнения теплопроводности"));
    setWindowIcon(AppIcon());
    SetNormalGeometry();
    setWindowState(windowState() | Qt::WindowMaximized);
    CreateMenu();
    CreateToolBar();
    CreateClientArea();
    CreateDialogs();
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(status);
    ConnectCommands();
    FormCreate();
}

// The experiment windows go before the frame: none of them may reach a half-destroyed host.
TMainForm::~TMainForm()
{
    // Destroying the sub-windows can change which one is active; without the disconnect
    // SubWindowActivated could be called while they are being torn down.
    disconnect(mdiArea_, nullptr, this, nullptr);
    delete mdiArea_;
}

// What the window returns to when the user un-maximises it: a size that shows an experiment
// window with room around it, centred on the screen, never larger than the screen.
void TMainForm::SetNormalGeometry()
{
    const QRect screenArea = screen()->availableGeometry();
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kNormalSize.boundedTo(screenArea.size()), screenArea));
}

void TMainForm::CreateMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& entry : kMenu) {
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        QMenu* parentMenu = entry.parent ? menus.value(QString::fromLatin1(entry.parent)) : nullptr;
        if (entry.kind == Entry::Menu) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            menus.insert(name, menu);
            continue;
        }
        QAction* action = entry.kind == Entry::Separator ? parentMenu->addSeparator() : parentMenu->addAction(caption);
        // A new action belongs to its menu. Making it a child of the main window lets Item find
        // it, as that searches direct children only; the menu goes on showing it.
        action->setParent(this);
        action->setObjectName(name);
        action->setCheckable(entry.kind == Entry::Check);
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        if (entry.image >= 0)
            action->setIcon(ImageListIcon(entry.image));
    }
    windowMenu_ = menus.value(QStringLiteral("ItemWindow"));
    connect(windowMenu_, &QMenu::aboutToShow, this, &TMainForm::UpdateWindowMenu);

    // Kept out of the menu, yet still in use: its tick records whether the statement panel is
    // open, and ChangeEnabledItemsWhereCloseExper reads it.
    Item("ItemPostProblem")->setVisible(false);
    // An action group is exclusive by default, so ticking one page item clears the other three.
    auto* pages = new QActionGroup(this);
    // The index in pageItems_ is the page number: ItemParamProblemClick derives the page to show
    // from it, and TickPageItem goes the other way.
    for (std::size_t page = 0; page < pageItems_.size(); ++page) {
        pageItems_[page] = Item(kPageItems[page]);
        pages->addAction(pageItems_[page]);
    }
    pageItems_[kPageProblem]->setChecked(true);
}

void TMainForm::CreateToolBar()
{
    // «Шаг»: its button, the key F8 of the main window, and the chart's context menu.
    auto* step = new QAction(QStringLiteral("Шаг"), this);
    step->setObjectName(QStringLiteral("ItemStep"));
    step->setShortcut(QKeySequence(Qt::Key_F8));
    step->setIcon(ResourceIcon(QStringLiteral("step")));
    step->setIconVisibleInMenu(false);
    addAction(step);

    toolBar_ = new QToolBar;
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, toolBar_);
    for (const ToolButtonEntry& entry : kToolButtons) {
        const QString name = QString::fromLatin1(entry.name);
        if (!entry.hint) {
            toolBar_->addSeparator()->setObjectName(name);
            continue;
        }
        QAction* action = entry.action ? Item(entry.action) : new QAction(this);
        if (!entry.action) {
            action->setObjectName(name);
            // Also while the tool bar is hidden.
            action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
            addAction(action);
        }
        if (action->icon().isNull()) {
            action->setIcon(ImageListIcon(entry.image));
            action->setIconVisibleInMenu(false);
        }
        action->setToolTip(QString::fromUtf8(entry.hint));
        toolBar_->addAction(action);
        toolBar_->widgetForAction(action)->setObjectName(name);
    }
    toolBar_->hide();  // until FormCreate shows it with its menu item
}

void TMainForm::CreateClientArea()
{
    auto* bevel = new QFrame;
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    panel_ = new StatementPanel;
    // ItemPostProblemClick toggles on isHidden(), so starting hidden makes its first call, in
    // FormCreate, open the panel.
    panel_->hide();
    connect(panel_, &StatementPanel::CloseClicked, this, &TMainForm::SpeedBtnClosePanelClick);

    mdiArea_ = new QMdiArea;
    mdiArea_->setObjectName(QStringLiteral("ClientArea"));
    // Windows never shrink below their minimum, so some may lie beyond the area's edges.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::SubWindowActivated);

    auto* below = new QHBoxLayout;
    below->setContentsMargins(0, 0, 0, 0);
    below->setSpacing(0);
    below->addWidget(panel_);
    below->addWidget(mdiArea_, 1);

    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bevel);
    layout->addLayout(below, 1);
    setCentralWidget(client);
}

void TMainForm::CreateDialogs()
{
    saveDialog_ =
        NewExperimentDialog(this, "SaveDialog", "Сохранение параметров эксперимента", QFileDialog::AcceptSave);
    openDialog_ = NewExperimentDialog(this, "OpenDialog", "Загрузка параметров эксперимента", QFileDialog::AcceptOpen);
}

void TMainForm::ConnectCommands()
{
    using Command = void (TMainForm::*)();
    const std::pair<const char*, Command> commands[] = {
        {"ItemNew", &TMainForm::ItemNewClick},
        {"ItemLoadExper", &TMainForm::ItemLoadExperClick},
        {"ItemSaveExper", &TMainForm::ItemSaveExperClick},
        {"N2", &TMainForm::ItemSaveAsClick},
        {"ItemReport", &TMainForm::ItemReportClick},
        {"ItemRasInBuf", &TMainForm::ItemRasInBufClick},
        {"ItemCloseExper", &TMainForm::ItemCloseExperClick},
        {"ItemCloseAll", &TMainForm::ItemCloseAllClick},
        {"ItemExit", &TMainForm::ItemExitClick},
        {"ItemPostProblem", &TMainForm::ItemPostProblemClick},
        {"ItemToolBar", &TMainForm::ApplyToolBarTick},  // the item has inverted its tick itself
        {"ItemHelpProblem", &TMainForm::ItemHelpProblemClick},
        {"ItemAnalysisWindow", &TMainForm::ItemAnalysisWindowClick},
        {"ItemAbout", &TMainForm::ItemAboutClick},
        {"ToolBtnStart", &TMainForm::ItemStartClick},
        {"ToolBtnPause", &TMainForm::ItemPauseClick},
        {"ToolBtnStop", &TMainForm::ItemStopClick},
        {"ItemStep", &TMainForm::ItemStepClick},
    };
    for (const auto& [name, command] : commands)
        connect(Item(name), &QAction::triggered, this,
                [this, command = command] { RunReportingErrors([&] { (this->*command)(); }); });
    for (QAction* page : pageItems_)
        connect(page, &QAction::triggered, this,
                [this, page] { RunReportingErrors([&] { ItemParamProblemClick(page); }); });
    for (const char* name : {"ItemCascade", "ItemHoriz", "ItemVert"}) {
        QAction* arrange = Item(name);
        connect(arrange, &QAction::triggered, this, [this, arrange] { ItemCascadeClick(arrange); });
    }
}

void TMainForm::FormCreate()
{
    // Leaves the tool bar shown and the statement panel closed. ItemToolBar starts unticked, so
    // the first call ticks it and shows the bar. The second opens the hidden panel and ticks its
    // item; with no experiment it stops there. The third finds no windows to ask, so
    // ChangeEnabledItemsWhereCloseExper(false) sees that tick, toggles the panel shut and switches
    // the experiment items off.
    ItemToolBarClick();
    ItemPostProblemClick();
    ItemCloseAllClick();
}

void TMainForm::FormShow() { ShowSplash(this); }

QAction* TMainForm::Item(const char* name) const
{
    // Yields null when no direct child action has this name. Callers such as SetItemsEnabled use
    // the result unchecked, so the names in the tables and in the calls must agree exactly.
    return findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

TFormLaba* TMainForm::ActiveExperiment() const
{
    // currentSubWindow still answers while another program is active, when activeSubWindow may be
    // null. The result is null if no window is open or the current one does not hold a TFormLaba.
    QMdiSubWindow* window = mdiArea_->currentSubWindow();
    return window ? qobject_cast<TFormLaba*>(window->widget()) : nullptr;
}

QList<TFormLaba*> TMainForm::ExperimentWindows() const
{
    // subWindowList returns creation order by default; CloseAllExperiments walks the result
    // backwards, so the newest window is asked and closed first.
    QList<TFormLaba*> windows;
    for (QMdiSubWindow* window : mdiArea_->subWindowList())
        if (auto* form = qobject_cast<TFormLaba*>(window->widget()))
            windows.append(form);
    return windows;
}

// Counts every sub-window, whatever it holds. ItemCloseExperClick compares the count with 1 before
// closing, to switch the items off ahead of the last window.
int TMainForm::ExperimentWindowCount() const { return static_cast<int>(mdiArea_->subWindowList().size()); }

void TMainForm::closeEvent(QCloseEvent* event)
{
    // ItemExitClick arrives here too, through close(). One refusal keeps the main window open with
    // all its experiments, since every window is asked before the first closes.
    if (CloseAllExperiments())
        event->accept();
    else
        event->ignore();
}

void TMainForm::SetItemsEnabled(const char* const* names, std::size_t count, bool enabled)
{
    for (std::size_t i = 0; i < count; ++i)
        Item(names[i])->setEnabled(enabled);
}

void TMainForm::ChangeEnabledItemsWhereCloseExper(bool value)
{
    SetItemsEnabled(kExperimentItems, std::size(kExperimentItems), value);
    // ItemPostProblemClick is a toggle, so the tick is tested first: on a closed panel the call
    // would open it.
    if (!value && Item("ItemPostProblem")->isChecked())
        ItemPostProblemClick();
    SetItemsEnabled(kExperimentControls, std::size(kExperimentControls), value);
    // Runs after the controls are enabled, Pause and Stop among them; in the reverse order that
    // enabling would override what the stop command sets.
    if (value)
        ItemStopClick();
}

void TMainForm::SetDemoButtons(bool start, bool pause, bool stop)
{
    Item("ToolBtnStart")->setEnabled(start);
    Item("ToolBtnPause")->setEnabled(pause);
    Item("ToolBtnStop")->setEnabled(stop);
    Item("ItemStep")->setEnabled(start);  // one layer where Start would go on
}

void TMainForm::SetPageItemsEnabled(bool paramPages)
{
    for (int page : {kPageProblem, kPageFunction, kPageRaschet})
        pageItems_[static_cast<std::size_t>(page)]->setEnabled(paramPages);
    pageItems_[kPageDemo]->setEnabled(true);
}

void TMainForm::ShowDemoState(std::uint8_t state)
{
    const DemoItems items = DemoItemsOf(state);
    SetDemoButtons(items.start, items.pause, items.stop);
    SetPageItemsEnabled(items.paramPages);
}

void TMainForm::TickPageItem(int page)
{
    // A number outside the page range is ignored. setChecked does not emit triggered, so ticking
    // the item here does not run ItemParamProblemClick.
    if (page >= kPageProblem && page <= kPageDemo)
        pageItems_[static_cast<std::size_t>(page)]->setChecked(true);
}

// The window sets the demonstration buttons from its state; the page items follow the same
// state, so a window that is stopped offers its parameter pages whatever the previous one did.
void TMainForm::SubWindowActivated(QMdiSubWindow* window)
{
    // Qt emits the signal with null when no sub-window is active any more; the items are then left
    // as they are.
    auto* form = window ? qobject_cast<TFormLaba*>(window->widget()) : nullptr;
    if (!form)
        return;
    form->FormActivate();
    if (IsDemoState(form->DemoState))
        SetPageItemsEnabled(DemoItemsOf(form->DemoState).paramPages);
}

// The open experiment windows at the end of "&Окна"; choosing one activates it.
void TMainForm::UpdateWindowMenu()
{
    // Deleting an action also takes it out of the menu. The list holds only what this method
    // added, so the fixed entries survive, and it is cleared at once because its pointers no
    // longer point to anything.
    qDeleteAll(windowListActions_);
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions_.append(windowMenu_->addSeparator());
    QMdiSubWindow* current = mdiArea_->currentSubWindow();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        // Turns null if the sub-window is destroyed before its entry is chosen, and the handler
        // then does nothing.
        QPointer<QMdiSubWindow> window = windows[i];
        // The first nine entries get their digit as access key: i = 0 gives "&1 ", i = 8 gives "&9
        // ", and i = 9 a plain "10 ".
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
        QAction* choice = windowMenu_->addAction(number + window->windowTitle());
        choice->setCheckable(true);
        choice->setChecked(window == current);
        connect(choice, &QAction::triggered, this, [this, window] {
            if (window)
                mdiArea_->setActiveSubWindow(window);
        });
        windowListActions_.append(choice);
    }
}

}  // namespace teplo
