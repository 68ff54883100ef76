#include "windows/dialogs/input_exp_form.h"

#include "engine/expression_text.h"
#include "windows/dialogs/expression_editing.h"
#include "windows/icons.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>

#include <string>
#include <vector>

namespace teplo {
namespace {

constexpr int kSignSize = 33;

struct SignPicture {
    const char* plainName;
    const char* activeName;
    const char* sign;
    const char* icon;
};

// The position in this array is also the index into signs_ and sets the place from left to right.
constexpr std::array<SignPicture, 4> kSignPictures{{
    {"PlusImage", "PlusActImage", "+", "plus"},
    {"MinusImage", "MinusActImage", "-", "minus"},
    {"MultImage", "MultActImage", "*", "mult"},
    {"DegImage", "DegActImage", "^", "deg"},
}};

// Used when the picture is missing from the resources: the sign itself, dark and small,
// or filled blue with a light yellow outline for the highlighted twin.
QPixmap DrawnSign(const QString& sign, bool active)
{
    QPixmap pixmap(kSignSize, kSignSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    font.setPixelSize(active ? 30 : 20);
    QPainterPath path;
    path.addText(0, 0, font, sign);
    const QRectF box = path.boundingRect();
    // The glyph was laid out on a baseline at the origin; moving the centre of its outline to
    // (16.5, 16.5) centres even "-" and "^", which do not sit at mid-height in a line of text.
    path.translate(QPointF(kSignSize, kSignSize) / 2 - box.center());
    if (active) {
        painter.setPen(QPen(QColor(255, 250, 170), 1.5));
        painter.setBrush(QColor(30, 80, 210));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 40));
    }
    painter.drawPath(path);
    return pixmap;
}

QPixmap SignPixmap(const SignPicture& picture, bool active, qreal devicePixelRatio)
{
    // The highlighted twin's picture has the same name with "_act" added, such as "plus" and
    // "plus_act".
    const QString name = QString::fromLatin1(picture.icon) + (active ? QStringLiteral("_act") : QString());
    const QPixmap pixmap = ResourcePixmap(name, QSize(kSignSize, kSignSize), devicePixelRatio);
    return pixmap.isNull() ? DrawnSign(QString::fromLatin1(picture.sign), active) : pixmap;
}

QIcon ButtonIcon(const QString& name, QStyle::StandardPixmap fallback, const QStyle* style)
{
    // Tests for the file itself, so that a missing picture gives the style's standard icon rather
    // than an empty one.
    return QFile::exists(IconPath(name)) ? ResourceIcon(name) : style->standardIcon(fallback);
}

QLabel* NewSignLabel(QWidget* parent, const char* objectName, const QPixmap& pixmap, int x)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(x, 18, kSignSize, kSignSize);
    // The picture is scaled to the label's square, so one with more pixels for a dense screen
    // still takes up 33 by 33.
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // A move over an image must not reach the group box, which would drop the highlight.
    label->setAttribute(Qt::WA_NoMousePropagation);
    label->setPixmap(pixmap);
    return label;
}

QGroupBox* NewGroupBox(QWidget* parent, const char* objectName, const QString& title, const QRect& geometry)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setGeometry(geometry);
    return box;
}

QComboBox* NewDropDownList(QWidget* parent, const char* objectName, const QRect& geometry)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->setEditable(false);
    combo->setGeometry(geometry);
    return combo;
}

QPushButton* NewFlatButton(QWidget* parent, const char* objectName, const QString& caption, const QIcon& icon,
                           const QRect& geometry)
{
    auto* button = new QPushButton(icon, caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFlat(true);
    // Enter presses the button that has the focus.
    button->setAutoDefault(true);
    // Flat, with a frame in the highlight colour while it has the focus, which the flat
    // button of the style does not show.
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid transparent; border-radius: 3px; }"
                                         "QPushButton:hover { border-color: palette(mid); }"
                                         "QPushButton:pressed { background: palette(midlight); }"
                                         "QPushButton:focus { border-color: palette(highlight); }"));
    button->setGeometry(geometry);
    return button;
}

// The edit box keeps its caret and selection when a list takes the focus (a line edit drops
// its selection then), so that the list inserts before the selection as the signs do.
class ExpressionEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // The selection must be read before the base class handles the event, since afterwards it
        // may be gone.
        const int start = selectionStart();
        const int length = selectionLength();
        // A selection made from right to left has its caret at the start, and the restored one
        // must keep that direction.
        const bool caretAtStart = cursorPosition() == start;
        QLineEdit::focusOutEvent(event);
        // A start of -1 means that nothing was selected. If the base class kept the selection,
        // there is nothing to restore.
        if (start < 0 || hasSelectedText())
            return;
        // A negative length selects backwards: with start 2 and length 3, setSelection(5, -3)
        // marks 2 to 5 and leaves the caret at 2.
        if (caretAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
};

// Caret offsets of the edit count UTF-16 units, those of the editing helpers UTF-8 bytes.
std::size_t Utf8Offset(const QString& text, int position)
{
    // Measures the part before the caret in UTF-8: in "αx" position 1 becomes byte offset 2, as
    // "α" takes two bytes.
    return static_cast<std::size_t>(text.left(position).toUtf8().size());
}

int Utf16Offset(const std::string& text, std::size_t offset)
{
    // The reverse of Utf8Offset: it decodes the bytes before the offset and counts UTF-16 units.
    // The offset must not fall inside a character.
    return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(offset)).size());
}

}  // namespace

TInputExpForm::TInputExpForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InputExpForm"));
    setWindowTitle(QStringLiteral("Ввод выражения"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(457, 145);
    CreateControls();
}

void TInputExpForm::CreateControls()
{
    auto* expresLab = new QLabel(QStringLiteral("Выражение:"), this);
    expresLab->setObjectName(QStringLiteral("ExpresLab"));
    QFont labelFont(QStringLiteral("Serif"));
    labelFont.setStyleHint(QFont::Serif);
    labelFont.setItalic(true);
    expresLab->setFont(labelFont);
    expresLab->setGeometry(QRect(QPoint(8, 10), expresLab->sizeHint().expandedTo(QSize(0, 20))));

    expEdit_ = new ExpressionEdit(this);
    expEdit_->setObjectName(QStringLiteral("ExpEdit"));
    expEdit_->setMaxLength(static_cast<int>(kMostExpressionTextSize));
    expEdit_->setGeometry(
        QRect(QPoint(expresLab->geometry().right() + 4, 8), QPoint(448, 29)));  // after the label, whatever its font
    connect(expEdit_, &QLineEdit::textChanged, this, &TInputExpForm::ExpEditChange);

    auto* funcsBox = NewGroupBox(this, "FuncsBox", QStringLiteral(" Функции "), QRect(8, 34, 225, 48));
    comboBoxFuncs_ = NewDropDownList(funcsBox, "ComboBoxFuncs", QRect(8, 18, 209, 22));
    for (const FunctionItem& item : FunctionItems())
        comboBoxFuncs_->addItem(QString::fromUtf8(item.caption.data(), static_cast<qsizetype>(item.caption.size())));
    // activated, not currentIndexChanged: only the user's choice inserts, also of the same item again.
    connect(comboBoxFuncs_, &QComboBox::activated, this, &TInputExpForm::ComboBoxFuncsClick);

    signsBox_ = NewGroupBox(this, "SignsBox", QStringLiteral(" Операции "), QRect(8, 84, 225, 57));
    signsBox_->setMouseTracking(true);
    signsBox_->installEventFilter(this);
    CreateSignImages();

    auto* polsBox = NewGroupBox(this, "PolsBox", QStringLiteral(" Выбор параметра"), QRect(240, 34, 209, 48));
    cmbParams_ = NewDropDownList(polsBox, "cmbParams", QRect(8, 18, 193, 22));
    connect(cmbParams_, &QComboBox::activated, this, &TInputExpForm::cmbParamsChange);

    okBtn_ =
        NewFlatButton(this, "OkBtn", QStringLiteral("Готово"),
                      ButtonIcon(QStringLiteral("ok"), QStyle::SP_DialogOkButton, style()), QRect(240, 88, 209, 25));
    QFont okFont = okBtn_->font();
    okFont.setBold(true);
    okFont.setItalic(true);
    okBtn_->setFont(okFont);
    connect(okBtn_, &QPushButton::clicked, this, &TInputExpForm::OkBtnClick);

    cancelBtn_ = NewFlatButton(this, "CancelBtn", QStringLiteral("Отмена"),
                               ButtonIcon(QStringLiteral("cancel"), QStyle::SP_DialogCancelButton, style()),
                               QRect(240, 115, 209, 25));
    connect(cancelBtn_, &QPushButton::clicked, this, &TInputExpForm::CancelBtnClick);
    // Enter in the edit box (or a list) accepts, as "Готово" does.
    okBtn_->setDefault(true);
}

void TInputExpForm::CreateSignImages()
{
    for (std::size_t i = 0; i < kSignPictures.size(); ++i) {
        const SignPicture& picture = kSignPictures[i];
        // Gives 12, 60, 108 and 156; the last image ends at 189, within the box's width of 225.
        const int x = 12 + static_cast<int>(i) * 48;
        SignImages& images = signs_[i];
        // Both twins get the same place and only one is shown at a time, so the swap happens right
        // under the pointer.
        images.plain = NewSignLabel(signsBox_, picture.plainName, SignPixmap(picture, false, devicePixelRatioF()), x);
        images.plain->setMouseTracking(true);
        images.plain->installEventFilter(this);
        images.active = NewSignLabel(signsBox_, picture.activeName, SignPixmap(picture, true, devicePixelRatioF()), x);
        images.active->setCursor(Qt::PointingHandCursor);
        images.active->installEventFilter(this);
        images.active->hide();
        images.sign = QString::fromLatin1(picture.sign);
    }
}

// Returns 1 if the expression was accepted and 0 if the call was cancelled. The answer comes from
// tag_, so a new way of closing the dialog must set it before the modal loop ends.
int TInputExpForm::ShowModal()
{
    exec();
    return tag_;
}

// Adds the table's parameter names to the list, keeping what the list already holds. Since it runs
// at every showing, the present items are read first and serve as the names to skip. A null table
// or list changes nothing.
void TInputExpForm::SetListParams(const ParamTable* grid, QComboBox* strings)
{
    if (!grid || !strings)
        return;
    std::vector<std::string> names;
    for (int i = 0; i < strings->count(); ++i)
        names.push_back(strings->itemText(i).toStdString());
    // Only names past this count are new: if the list holds "a" and the table has "A" and "c",
    // just "c" is added.
    const std::size_t held = names.size();
    AppendParamNames(grid, names);
    for (std::size_t i = held; i < names.size(); ++i)
        strings->addItem(QString::fromStdString(names[i]));
}

// Highlights the pair whose plain label is given and returns the others to plain, so at most one
// sign is lit. With all set, the label is ignored and every sign becomes plain.
void TInputExpForm::ActiveSignImage(QLabel* sign, bool all)
{
    for (const SignImages& images : signs_) {
        const bool highlighted = !all && images.plain == sign;
        images.plain->setVisible(!highlighted);
        images.active->setVisible(highlighted);
    }
}

void TInputExpForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored; resetting the lists and the focus then would disturb a call in progress.
    if (!event->spontaneous())
        FormShow();
}

void TInputExpForm::keyPressEvent(QKeyEvent* event) { FormKeyPress(event); }

// Watches the sign box and the images without subclassing them. It only observes: the event is
// passed on to the base class in every case.
bool TInputExpForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        if (watched == signsBox_) {
            SignsBoxMouseMove();
        } else if (const SignImages* images = SignOf(watched); images && images->plain == watched) {
            PlusImageMouseMove(images->plain);
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const SignImages* images = SignOf(watched);
        // The label that took the press also gets the release, even outside its area, so the
        // position is checked: dragging off the sign before letting go inserts nothing.
        if (images && images->active == watched && mouse->button() == Qt::LeftButton &&
            images->active->rect().contains(mouse->position().toPoint()))
            PlusActImageClick(images->active);
    }
    return QDialog::eventFilter(watched, event);
}

void TInputExpForm::FormShow()
{
    SetListParams(ParamGrid, cmbParams_);
    // No item is shown as chosen from an earlier call. Setting the index from code does not emit
    // activated, so nothing is inserted.
    cmbParams_->setCurrentIndex(-1);
    comboBoxFuncs_->setCurrentIndex(-1);
    // Every call starts in the edit box, whichever control had the focus when the dialog last
    // closed, so that typing and Enter go to the expression.
    expEdit_->setFocus(Qt::OtherFocusReason);
}

void TInputExpForm::FormKeyPress(QKeyEvent* event)
{
    // Other keys go to QDialog, which makes Enter press the default button.
    if (event->key() == Qt::Key_Escape)
        CancelBtnClick();
    else
        QDialog::keyPressEvent(event);
}

void TInputExpForm::OkBtnClick()
{
    // Must be set before the dialog closes, as ShowModal reads it as soon as exec returns.
    tag_ = 1;
    accept();
}

void TInputExpForm::CancelBtnClick()
{
    tag_ = 0;
    // The call is qualified because this class's own reject leads back here; without the qualifier
    // the two would call each other endlessly.
    QDialog::reject();
}

// The title-bar close box cancels like "Отмена", so that a text left after an
// earlier accepted call is not taken for accepted again.
void TInputExpForm::reject() { CancelBtnClick(); }

void TInputExpForm::ExpEditChange() { comboBoxFuncs_->setCurrentIndex(-1); }

void TInputExpForm::ComboBoxFuncsClick(int index)
{
    // The index goes straight into the function table, so anything outside its 14 entries is
    // turned away first.
    if (index < 0 || index >= kFunctionItemCount)
        return;
    const std::string_view name = FunctionItems()[static_cast<std::size_t>(index)].name;
    // Inserting changes the text, which resets the list through ExpEditChange. The name stays
    // valid because it views the static table and not the list.
    InsertText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), true);
}

void TInputExpForm::cmbParamsChange(int index)
{
    // A parameter goes in as it is shown, without brackets, and the caret ends up after it.
    if (index >= 0)
        InsertText(cmbParams_->itemText(index), false);
}

void TInputExpForm::PlusImageMouseMove(QLabel* image) { ActiveSignImage(image, false); }

void TInputExpForm::SignsBoxMouseMove() { ActiveSignImage(signs_[0].plain, true); }

void TInputExpForm::PlusActImageClick(QLabel* image)
{
    // The pair is looked up again from its label, because the sign to insert is kept with the
    // pair.
    if (const SignImages* images = SignOf(image))
        InsertText(images->sign, false);
}

void TInputExpForm::InsertText(const QString& inserted, bool functionCall)
{
    const QString text = expEdit_->text();
    // A selection stays in place after the inserted text, so insertion goes before its start.
    const int position = expEdit_->hasSelectedText() ? expEdit_->selectionStart() : expEdit_->cursorPosition();
    const std::string utf8 = text.toStdString();
    const std::size_t caret = Utf8Offset(text, position);
    const std::string what = inserted.toStdString();
    const EditResult result = functionCall ? InsertFunctionCall(utf8, caret, what) : InsertAtCaret(utf8, caret, what);
    expEdit_->setText(QString::fromStdString(result.text));
    expEdit_->setFocus();
    expEdit_->setCursorPosition(Utf16Offset(result.text, result.caret));
}

// Finds the pair that holds the given label, plain or highlighted. It returns null for other
// objects, such as the box around the signs, and eventFilter relies on that. The pointer leads
// into signs_ and is not owned by the caller.
const TInputExpForm::SignImages* TInputExpForm::SignOf(const QObject* image) const
{
    for (const SignImages& images : signs_) {
        if (images.plain == image || images.active == image)
            return &images;
    }
    return nullptr;
}

}  // namespace teplo
