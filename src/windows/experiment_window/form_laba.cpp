#include "windows/experiment_window/form_laba.h"

#include "windows/application.h"

#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "form/stability.h"
#include "windows/dialogs/input_exp_form.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_comparison.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/focus_exit_watcher.h"
#include "windows/experiment_window/param_grid.h"
#include "windows/experiment_window/stencil_probe.h"
#include "windows/experiment_window/widget_entry_boxes.h"
#include "windows/message_box.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>

#include <array>
#include <optional>
#include <utility>

namespace teplo {
namespace {

constexpr int kWidth = 604;
const char* const kCaptionClosing = "Закрытие эксперимента";
constexpr int kHeight = 438;

// The "..." buttons: the box they edit, the box they edit instead while it is shown (the
// flux or medium temperature of kinds 1 and 2), and the variables the dialog offers.
struct DialogTarget {
    const char* button;
    Box box;
    std::optional<Box> whenShown;
    QStringList names;
};

const std::array<DialogTarget, 5>& DialogTargets()
{
    // Built on first use and then shared, since QStringList needs construction at run time and the
    // table cannot be constexpr.
    static const std::array<DialogTarget, 5> targets{{
        {"BtnCrf", Box::cmbf, std::nullopt, {QStringLiteral("x"), QStringLiteral("t")}},
        {"BtnCrfi", Box::cmbfi, std::nullopt, {QStringLiteral("x")}},
        {"BtnCrmu", Box::cmbmu, Box::cmbQ0, {QStringLiteral("t")}},
        {"BtnCrnu", Box::cmbnu, Box::cmbQL, {QStringLiteral("t")}},
        {"BtnCrU", Box::cmbU, std::nullopt, {QStringLiteral("x"), QStringLiteral("t")}},
    }};
    return targets;
}

bool IsEnterKey(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    // The cast relies on the type check above. Qt reports the main key as Key_Return and the
    // keypad's as Key_Enter.
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Other kinds of control are left alone. A combo box passed here must be editable, as lineEdit()
// is null otherwise.
void SelectAllOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->lineEdit()->selectAll();
}

}  // namespace

TFormLaba::TFormLaba(LabaHost& host, TInputExpForm* inputExpForm, QWidget* parent)
    : QWidget(parent), host_(host), inputExpForm_(inputExpForm)
{
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(kWidth, kHeight);
    focusWatcher_ = new FocusExitWatcher(*this);
    EntryControls controls;
    CreateControls(controls);
    // Needs the controls that CreateControls has just filled in, and must exist before FormCreate,
    // which passes the entries on to the results and validates them.
    entries_ = std::make_unique<WidgetEntryBoxes>(controls, [this] { RadioButton1Click(); });
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { RunReportingErrors(this, [this] { TimerTimer(); }); });
    InitParamTable(*grid_);
    grid_->setCurrentCell(1, 1);
    FormCreate();
}

// The controls go first, while the model they report to still exists.
TFormLaba::~TFormLaba()
{
    // Goes before the pages, so that focus moves caused by destroying the controls no longer start
    // validation.
    delete focusWatcher_;
    delete pageControl_;
}

EntryBoxes& TFormLaba::Entries() { return *entries_; }

ParamTable& TFormLaba::Params() { return *grid_; }

void TFormLaba::FormCreate()
{
    setMinimumSize(size());
    experiment_ = std::make_unique<TExperiment>(*grid_);
    run_ = std::make_unique<LayerRun>(*experiment_);
    comparison_ = std::make_unique<DemoComparison>(*entries_, *grid_);
    results_ = std::make_unique<DemoResults>(
        DemoSources{*this, *chart_, host_, *experiment_, *entries_, *grid_, *comparison_});
    stencil_ = new StencilProbe(*chart_, [this](std::int32_t node) { return NodeExplanation(node); });
    InitParametrs();
    chart_->SetAnchors(CreationAnchors(*experiment_));
    ShowPage(kPageProblem);
    PageControlChange();
    DemoState = kDemoStopped;
    ParamsChanged = false;
    KeepSavedState();
    WatchModified();
}

void TFormLaba::InitParametrs()
{
    InitEntries(*entries_, *experiment_);
    // Run by hand for both ends so that the visible boxes and formulas match the kinds just filled
    // in.
    ComboBoxLeftChange();
    ComboBoxRightChange();
}

// The creator shows the window once; the frame shows a child window again whenever it is
// restored or maximised, which must not reset the time-step mode.
void TFormLaba::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // spontaneous() covers shows that come from the window system, shown_ the repeated ones made
    // by the program.
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFormLaba::FormShow()
{
    // setChecked emits nothing when the button is already checked, so the handler is also called
    // outright.
    qobject_cast<QRadioButton*>(Named("RadioButton1"))->setChecked(true);
    RadioButton1Click();
}

// The frame's close box asks here; the main window's commands have asked before their first step.
void TFormLaba::closeEvent(QCloseEvent* event)
{
    // The flag is read and cleared in one step, so an answer given beforehand serves a single
    // close; the next one asks again.
    if (!std::exchange(closeAnswered_, false) && !MayClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

std::optional<std::string> TFormLaba::TextToSaveNow() const
{
    return TextToSave(ModelToSave(*experiment_), *entries_, *grid_);
}

// Compares what a save would write now with what was kept, so an edit typed back to its old value
// leaves nothing to save.
bool TFormLaba::HasUnsavedWork() const { return saved_.Differs(TextToSaveNow()); }

void TFormLaba::KeepSavedState()
{
    saved_.Keep(TextToSaveNow());
    ShowModified();
}

void TFormLaba::SetName(const QString& name)
{
    name_ = name;
    ShowTitle();
}

void TFormLaba::SetFile(const QString& path)
{
    file_ = path;
    ShowTitle();
}

QString TFormLaba::Caption() const
{
    return file_.isEmpty() ? name_ : name_ + QStringLiteral(" — ") + QFileInfo(file_).fileName();
}

// The mark's place "[*]" only with a file; a "[*]" of the file's own name is doubled, which the
// title shows as it is.
void TFormLaba::ShowTitle()
{
    if (file_.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(name_);
        return;
    }
    QString file = QFileInfo(file_).fileName();
    file.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name_ + QStringLiteral(" — ") + file + QStringLiteral("[*]"));
    ShowModified();
}

void TFormLaba::ShowModified()
{
    if (!file_.isEmpty())
        setWindowModified(HasUnsavedWork());
}

// What Save writes is read from the model, which only the validation routine changes, and from
// the controls: their texts, lists, ticks and the grid.
void TFormLaba::WatchModified()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, &TFormLaba::ShowModified);
    for (QComboBox* list : findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, this, &TFormLaba::ShowModified);
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, &TFormLaba::ShowModified);
    connect(grid_, &QTableWidget::itemChanged, this, &TFormLaba::ShowModified);
}

bool TFormLaba::MayClose()
{
    if (!HasUnsavedWork())
        return true;
    const QMessageBox::StandardButton answer =
        ShowMessage(this, QString::fromUtf8(kCaptionClosing),
                    QStringLiteral("Сохранить изменения в эксперименте «%1»?").arg(Caption()), QMessageBox::Question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return host_.SaveBeforeClosing(*this);
    return answer == QMessageBox::No;
}

// The frame of the main window's area, which the window goes with; a window of its own when it has none.
// A frame deletes itself only later, so the flag is still there to clear.
void TFormLaba::CloseAnswered()
{
    closeAnswered_ = true;
    (parentWidget() ? parentWidget() : this)->close();
    // Cleared here as well, in case the close never reached closeEvent; a left-over flag would let
    // a later close pass unasked.
    closeAnswered_ = false;
}

void TFormLaba::FormClose()
{
    // The count still includes this window, so 1 means that the last one is closing.
    if (host_.ExperimentWindowCount() == 1)
        host_.ChangeEnabledItemsWhereCloseExper(false);
}

bool TFormLaba::eventFilter(QObject* watched, QEvent* event)
{
    // Events can arrive while the constructor is still making controls, before entries_ exists.
    if (entries_ && IsEnterKey(*event)) {
        for (int i = 0; i < kBoxCount; ++i) {
            const Box box = static_cast<Box>(i);
            if (entries_->Control(box) == watched) {
                EditaaKeyPress(Sender::Entry(box));
                // Returning true consumes the key, so the control itself does not act on it as
                // well.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The window shows what each step of the routine gives as soon as the step has run, so
// a message box stands before the effects of the later steps.
class TFormLaba::EntryReport final : public ValidationReport {
public:
    explicit EntryReport(TFormLaba& window) : window_(window) {}
    void Message(const EntryMessage& message) override { window_.ShowEntryMessage(message); }
    void Anchors(const RangeAnchors& anchors) override { window_.chart_->SetAnchors(anchors); }
    void R(const std::string& text) override
    {
        window_.labR_->setText(QString::fromStdString(text));
        window_.ShowScheme();
    }

private:
    TFormLaba& window_;
};

void TFormLaba::EditaaKeyPress(Sender sender)
{
    const FocusExitWatcher::Suspension ownFocusMoves(*focusWatcher_);
    EntryReport report(*this);
    ValidateEntries(*entries_, *experiment_, sender, report);
    ShowModified();
}

void TFormLaba::ShowEntryMessage(const EntryMessage& message)
{
    ShowMessage(this, QString::fromStdString(message.caption), QString::fromStdString(message.text),
                QMessageBox::NoIcon);
    // The message box is modal, so the focus moves only after it is answered.
    if (message.focus)
        FocusBox(*message.focus);
}

// A box of another kind or time-step mode cannot take the focus; one on a page not shown
// brings its page forward first, unless a running demonstration keeps that page disabled.
void TFormLaba::FocusBox(Box box)
{
    QWidget* control = entries_->Control(box);
    // isHidden() is true only for a control hidden explicitly. One on a page not in front is
    // merely invisible and passes, so its page can be brought forward below.
    if (control->isHidden())
        return;
    for (int index = 0; index < pageControl_->count(); ++index) {
        QWidget* page = pageControl_->widget(index);
        if (!Within(page, control))
            continue;
        if (!page->isEnabled())
            return;
        if (pageControl_->currentIndex() != index)
            BringPage(index);
        break;
    }
    control->setFocus(Qt::OtherFocusReason);
    SelectAllOf(control);
}

void TFormLaba::BringPage(int index)
{
    ShowPage(index);
    // ShowPage silences the tab signal, so the handler is called here; it runs even if the page
    // was already in front.
    PageControlChange();
}

void TFormLaba::ShowPage(int index)
{
    const QSignalBlocker programsChoice(pageControl_);
    pageControl_->setCurrentIndex(index);
}

void TFormLaba::SetParamPagesEnabled(bool enabled)
{
    for (int index : {kPageProblem, kPageFunction, kPageRaschet})
        pageControl_->widget(index)->setEnabled(enabled);
    pageControl_->widget(kPageDemo)->setEnabled(true);
    SetComparisonEnabled(enabled);
}

void TFormLaba::EditaaExit(Box box) { EditaaKeyPress(Sender::Entry(box)); }

void TFormLaba::EditLChange() { ParamsChanged = true; }

void TFormLaba::cmbmuClick(Box box)
{
    EditaaKeyPress(Sender::Entry(box));
    ParamsChanged = true;
}

void TFormLaba::ComboBoxLeftChange() { KindChange(End::Left); }

void TFormLaba::ComboBoxRightChange() { KindChange(End::Right); }

void TFormLaba::KindChange(End end)
{
    QComboBox* list = KindList(end);
    const int kind = list->currentIndex();
    // Boxes are shown and hidden before validation, so that a message about a box of the new kind
    // can give it the focus.
    const KindVisibility visibility = KindControls(end, kind);
    for (const std::string& name : visibility.show)
        Named(name.c_str())->show();
    for (const std::string& name : visibility.hide)
        Named(name.c_str())->hide();
    EditaaKeyPress(Sender::KindList(end));
    // The choice was read at the start and is put back after validation, so list, formulas and
    // boxes agree on one kind.
    list->setCurrentIndex(kind);
    ChangeImages();
    ParamsChanged = true;
}

void TFormLaba::ChangeImages()
{
    for (const End end : {End::Left, End::Right}) {
        const BoundaryKindTraits* chosen = FindBoundaryKind(KindList(end)->currentIndex());
        if (!chosen)
            continue;
        for (const BoundaryKindTraits& kind : BoundaryKinds())
            Named(kind.pictures[end == End::Left ? 0 : 1].objectName)->setVisible(&kind == chosen);
    }
}

QComboBox* TFormLaba::KindList(End end) const
{
    return qobject_cast<QComboBox*>(Named(end == End::Left ? "ComboBoxLeft" : "ComboBoxRight"));
}

QWidget* TFormLaba::Named(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }

void TFormLaba::BtnCrfClick(const QObject* sender)
{
    if (!inputExpForm_)
        return;
    for (const DialogTarget& target : DialogTargets()) {
        if (sender->objectName() != QLatin1String(target.button))
            continue;
        Box box = target.box;
        // With cmbQ0 shown, BtnCrmu edits cmbQ0; with it hidden, cmbmu. The hidden box keeps its
        // text.
        if (target.whenShown && !entries_->Control(*target.whenShown)->isHidden())
            box = *target.whenShown;
        // The dialog is reused between calls, so its variables, grid and text are all set anew
        // each time.
        inputExpForm_->cmbParams()->clear();
        inputExpForm_->ParamGrid = grid_;
        inputExpForm_->cmbParams()->addItems(target.names);
        inputExpForm_->ExpEdit()->setText(QString::fromStdString(entries_->Text(box)));
        // Any result but 1 leaves the box untouched and skips validation.
        if (inputExpForm_->ShowModal() == 1) {
            entries_->SetText(box, inputExpForm_->ExpEdit()->text().toStdString());
            EditaaKeyPress(Sender::Entry(box));
        }
        return;
    }
}

void TFormLaba::RadioButton1Click()
{
    // The two groups of controls exclude each other: one mode's boxes are hidden exactly when the
    // other's are shown.
    const bool deltaT = entries_->DeltaTMode();
    for (const char* name : {"Image26", "Editdeltat"})
        Named(name)->setVisible(deltaT);
    for (const char* name : {"Image5", "EditT", "Image6", "Editm", "CheckStopAtT"})
        Named(name)->setVisible(!deltaT);
    EditaaKeyPress(Sender::Other());
    ParamsChanged = true;
}

void TFormLaba::BtnUpdateRaschetParamsClick()
{
    // Validates first, so that the stability check below judges the values now in the boxes.
    EditaaKeyPress(Sender::None());
    if (!RunRefused(*experiment_, entries_->Checked(Check::Unstable)))
        return;
    const FocusExitWatcher::Suspension ownFocusMoves(*focusWatcher_);
    // The page and the box are brought forward before the message, so the user sees behind it what
    // to change.
    BringPage(kPageRaschet);
    FocusBox(Box::Editn);
    ShowMessage(this, QString::fromUtf8(kCaptionError),
                QString::fromStdString(ConvergenceMessage(experiment_->RThreshold())), QMessageBox::Information);
}

void TFormLaba::GridParamKeyPress()
{
    const int col = SelectedColumn(*grid_);
    // No column is selected, so there is no value to check and nothing is marked as changed.
    if (col < 0)
        return;
    ParamsChanged = true;
    if (GridValueReads(grid_->Cell(col, 1)))
        return;
    // Covers the message, the reset and the return of the focus, since leaving the grid runs this
    // same check through GridParamExit.
    const FocusExitWatcher::Suspension ownFocusMoves(*focusWatcher_);
    ShowMessage(this, QString::fromUtf8(kCaptionError), QString::fromUtf8(kGridValueMessage), QMessageBox::NoIcon);
    grid_->SetCell(col, 1, GridResetValue());
    grid_->setFocus(Qt::OtherFocusReason);
}

void TFormLaba::GridParamExit() { GridParamKeyPress(); }

// Returns whether a message was shown, so a caller can tell an empty text from a reported error.
bool TFormLaba::ShowMessageWrongFunc(const std::string& text)
{
    if (text.empty())
        return false;
    ShowMessage(this, QString::fromUtf8(kCaptionFunction), QString::fromStdString(text), QMessageBox::NoIcon);
    return true;
}

bool TFormLaba::ShowMessageWrongFuncWhenStart(int code)
{
    const std::optional<std::string> message = CodeMessage(code);
    // A code that has no message gives false and shows nothing.
    return message && ShowMessageWrongFunc(*message);
}

}  // namespace teplo
