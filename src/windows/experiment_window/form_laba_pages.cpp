// The controls of the experiment window's four pages.

#include "engine/expression_text.h"
#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"
#include "windows/application.h"
#include "windows/dialogs/formula_pictures.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/focus_exit_watcher.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/param_grid.h"
#include "windows/experiment_window/widget_entry_boxes.h"
#include "windows/sunken_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace teplo {
namespace {

// Room between the groups of a page and around them.
constexpr int kSpacing = 6;
constexpr int kMinPanelHeight = 57;
// An edit box of the calculation page shows a number of 15 digits in its longest form whole.
const char* const kLongestNumber = "-0,000333333333333333";
// The calculation page is one column of entries, as wide as the window up to this.
constexpr int kFormMaxWidth = 560;

const char* const kExactPlaceholder = "не задано";
const char* const kExactHint =
    "Если точное решение известно, на графике оно показано пунктиром рядом с численным, а в заголовке "
    "графика — погрешность слоя max|u − U|. Поле можно оставить пустым.";
const char* const kGridHint =
    "После изменения значений параметра нажатие на ENTER изменяет значения этого параметра для других функций";
const char* const kZoomHint =
    "Масштаб графика по вертикали: вверху график вписан в кривую, ниже диапазон шире в 2–50 раз";

QFont EntryFont() { return QFont(QStringLiteral("Verdana"), 8); }

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* caption)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QFrame* NewSunkenPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    SetSunkenPanelFrame(*panel);
    return panel;
}

QSlider* NewTrackBar(QWidget* parent, const char* name, Qt::Orientation orientation, int min, int max)
{
    auto* bar = new QSlider(orientation, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(min, max);
    bar->setValue(min);
    bar->setTickInterval(1);
    bar->setTickPosition(QSlider::TicksBelow);  // at the right of a vertical bar
    bar->setPageStep(1);
    bar->setCursor(Qt::PointingHandCursor);
    return bar;
}

// Controls of the different kinds (or time-step modes) share one place and only one of them
// shows: the hidden ones keep their room, so the rows stand still when the kind changes.
template <class... Widgets>
void KeepRoomWhenHidden(Widgets*... widgets)
{
    for (QWidget* widget : {static_cast<QWidget*>(widgets)...}) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
}

QGridLayout* NewGrid(QWidget* parent)
{
    auto* grid = new QGridLayout(parent);
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(4);
    return grid;
}

// A function box with its picture before and its "..." button after, in a group of its own.
void LayOutFunctionRow(QGroupBox* group, QWidget* picture, QWidget* box, QWidget* button)
{
    auto* row = new QHBoxLayout(group);
    row->addWidget(picture);
    row->addWidget(box, 1);
    row->addWidget(button);
}

// The controls of one end of the rod: per kind a formula, a function row and a coefficient row.
struct EndLayout {
    const char* label;
    const char* caption;
    const char* kindList;
    const char* panel;             // the kinds' formula pictures (boundary_kinds.h)
    const char* functionPicture;   // of the given temperature
    const char* functionPictureQ;  // of the flux or medium temperature
    Box function;
    Box functionQ;
    const char* button;
    const char* conductivityPicture;
    const char* exchangePicture;
    Box conductivity;
    Box exchange;
};

const std::array<EndLayout, 2> kEnds{{
    {"Label1", "Левый конец", "ComboBoxLeft", "PanelLeft", "Image13", "Image36", Box::cmbmu, Box::cmbQ0, "BtnCrmu",
     "Image38", "Image40", Box::Editk0, Box::Edith0},
    {"Label2", "Правый конец", "ComboBoxRight", "PanelRight", "Image14", "Image37", Box::cmbnu, Box::cmbQL, "BtnCrnu",
     "Image39", "Image41", Box::EditkL, Box::EdithL},
}};

}  // namespace

void TFormLaba::CreateControls(EntryControls& entries)
{
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    // Clicking a tab takes the focus, so it leaves the entry control like any other click.
    pageControl_->tabBar()->setFocusPolicy(Qt::StrongFocus);
    pageControl_->addTab(CreatePageProblem(entries), QStringLiteral("Параметры задачи"));
    pageControl_->addTab(CreatePageFunction(entries), QStringLiteral("Параметры функций"));
    pageControl_->addTab(CreatePageRaschet(entries), QStringLiteral("Параметры расчета"));
    pageControl_->addTab(CreatePageDemo(entries), QStringLiteral("Расчет"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageControl_);
    // Entering the chart page redraws the initial layer, whose evaluation may raise: the error
    // is reported here, not unwound through the tab bar's frames.
    connect(pageControl_, &QTabWidget::currentChanged, this,
            [this] { RunReportingErrors(this, [this] { PageControlChange(); }); });
}

QWidget* TFormLaba::CreatePageProblem(EntryControls& entries)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetParamProblem"));

    // The equation, so that a² and b are explained where they are typed; framed as the
    // boundary conditions are.
    QFrame* equationPanel = NewSunkenPanel(page, "PanelEquation");
    auto* equationRow = new QHBoxLayout(equationPanel);
    QLabel* equationPicture = NewFormulaPicture(equationPanel, QStringLiteral("ImageEquation"));
    equationPicture->setAlignment(Qt::AlignCenter);
    equationRow->addWidget(equationPicture);

    QGroupBox* equation = NewGroupBox(page, "GroupBox1", " Параметры уравнения ");
    QGridLayout* equationGrid = NewGrid(equation);
    equationGrid->addWidget(NewLabel(equation, "Label3", "Длина стержня"), 0, 0, 1, 2);
    equationGrid->addWidget(NewFormulaPicture(equation, QStringLiteral("Image3")), 1, 0);
    QLineEdit* length = NewEdit(equation, Box::EditL, entries);
    length->setText(QStringLiteral("10"));
    equationGrid->addWidget(length, 1, 1);
    equationGrid->addWidget(NewLabel(equation, "Label5", "Коэффициенты:"), 2, 0, 1, 2);
    equationGrid->addWidget(NewFormulaPicture(equation, QStringLiteral("Image1")), 3, 0);
    QLineEdit* aa = NewEdit(equation, Box::Editaa, entries);
    aa->setText(QStringLiteral("1"));
    equationGrid->addWidget(aa, 3, 1);
    equationGrid->addWidget(NewFormulaPicture(equation, QStringLiteral("Image2")), 4, 0);
    QLineEdit* b = NewEdit(equation, Box::Editb, entries);
    b->setText(QStringLiteral("1"));
    equationGrid->addWidget(b, 4, 1);
    equationGrid->setRowStretch(5, 1);

    // Made one after the other, so that Tab goes from each box to its button.
    QGroupBox* source = NewGroupBox(page, "GroupBoxNeodn", "  Неоднородность  ");
    QLabel* sourcePicture = NewFormulaPicture(source, QStringLiteral("Image11"));
    QComboBox* sourceBox = NewFunctionBox(source, Box::cmbf, entries);
    LayOutFunctionRow(source, sourcePicture, sourceBox, NewDialogButton(source, "BtnCrf"));

    QGroupBox* start = NewGroupBox(page, "BoxStartIf", "  Начальные условия  ");
    QLabel* startPicture = NewFormulaPicture(start, QStringLiteral("Image12"));
    QComboBox* startBox = NewFunctionBox(start, Box::cmbfi, entries);
    LayOutFunctionRow(start, startPicture, startBox, NewDialogButton(start, "BtnCrfi"));

    QGroupBox* bounds = NewGroupBox(page, "GroupBox2", "  Граничные условия  ");
    auto* halves = new QHBoxLayout(bounds);
    halves->setSpacing(kSpacing);
    halves->addLayout(CreateEndHalf(bounds, 0, entries), 1);
    auto* bevel = new QFrame(bounds);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    halves->addWidget(bevel);
    halves->addLayout(CreateEndHalf(bounds, 1, entries), 1);

    // The functions widen with the window; the boundary conditions span the page below.
    auto* functions = new QVBoxLayout;
    functions->setSpacing(kSpacing);
    functions->addWidget(source);
    functions->addWidget(start);
    functions->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(kSpacing);
    top->addWidget(equation);
    top->addLayout(functions, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    layout->setSpacing(kSpacing);
    layout->addWidget(equationPanel);
    layout->addLayout(top);
    layout->addWidget(bounds);
    layout->addStretch(1);
    return page;
}

QLayout* TFormLaba::CreateEndHalf(QGroupBox* group, int end, EntryControls& entries)
{
    const EndLayout& half = kEnds[static_cast<std::size_t>(end)];
    QGridLayout* grid = new QGridLayout;
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kSpacing);

    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(NewLabel(group, half.label, half.caption));
    auto* kinds = new QComboBox(group);
    kinds->setObjectName(QString::fromLatin1(half.kindList));
    for (const BoundaryKindTraits& kind : BoundaryKinds())
        kinds->addItem(QString::fromUtf8(kind.name));
    kinds->setCurrentIndex(0);
    (end == 0 ? entries.kindLeft : entries.kindRight) = kinds;
    const End side = end == 0 ? End::Left : End::Right;
    connect(kinds, &QComboBox::activated, this, [this, side] { KindChange(side); });
    kindRow->addWidget(kinds);
    kindRow->addStretch();
    grid->addLayout(kindRow, 0, 0, 1, 3);

    QFrame* panel = NewSunkenPanel(group, half.panel);
    panel->setMinimumHeight(kMinPanelHeight);
    auto* formulas = new QGridLayout(panel);
    for (const BoundaryKindTraits& kind : BoundaryKinds()) {
        QLabel* formula =
            NewFormulaPicture(panel, QString::fromLatin1(kind.pictures[static_cast<std::size_t>(end)].objectName));
        formula->setAlignment(Qt::AlignCenter);
        formulas->addWidget(formula, 0, 0);
    }
    grid->addWidget(panel, 1, 0, 1, 3);

    QLabel* functionPicture = NewFormulaPicture(group, QString::fromLatin1(half.functionPicture));
    QLabel* functionPictureQ = NewFormulaPicture(group, QString::fromLatin1(half.functionPictureQ));
    QComboBox* function = NewFunctionBox(group, half.function, entries);
    QComboBox* functionQ = NewFunctionBox(group, half.functionQ, entries);
    function->hide();
    functionQ->hide();
    KeepRoomWhenHidden(functionPicture, functionPictureQ, function, functionQ);
    grid->addWidget(functionPicture, 2, 0);
    grid->addWidget(functionPictureQ, 2, 0);
    grid->addWidget(function, 2, 1);
    grid->addWidget(functionQ, 2, 1);
    grid->addWidget(NewDialogButton(group, half.button), 2, 2);

    QLabel* conductivityPicture = NewFormulaPicture(group, QString::fromLatin1(half.conductivityPicture));
    QLabel* exchangePicture = NewFormulaPicture(group, QString::fromLatin1(half.exchangePicture));
    QLineEdit* conductivity = NewEdit(group, half.conductivity, entries);
    QLineEdit* exchange = NewEdit(group, half.exchange, entries);
    KeepRoomWhenHidden(conductivityPicture, exchangePicture, conductivity, exchange);
    grid->addWidget(conductivityPicture, 3, 0);
    grid->addWidget(exchangePicture, 3, 0);
    grid->addWidget(conductivity, 3, 1, Qt::AlignLeft);
    grid->addWidget(exchange, 3, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return grid;
}

QWidget* TFormLaba::CreatePageFunction(EntryControls& entries)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetParamFunction"));
    QGroupBox* box = NewGroupBox(page, "BoxParamf", "  Параметры для функций                 ");
    grid_ = new ParamGrid(box);
    // Its two rows and the scroll bar that many parameters bring; the group follows.
    grid_->setFixedHeight(grid_->rowHeight(0) + grid_->rowHeight(1) + 2 * grid_->frameWidth() +
                          grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_));
    grid_->setObjectName(QStringLiteral("GridParam"));
    grid_->setToolTip(QString::fromUtf8(kGridHint));
    grid_->onEnter = [this] { GridParamKeyPress(); };
    focusWatcher_->Watch(grid_, [this] { GridParamExit(); });
    auto* inBox = new QVBoxLayout(box);
    inBox->addWidget(grid_);
    auto* onPage = new QVBoxLayout(page);
    onPage->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    onPage->setSpacing(kSpacing);
    onPage->addWidget(box);
    onPage->addWidget(CreateExactGroup(page, entries));
    onPage->addStretch(1);
    return page;
}

// Beyond the problem itself: an exact solution to compare the computed one with, its
// parameters in the table above with those of the six functions.
QGroupBox* TFormLaba::CreateExactGroup(QWidget* page, EntryControls& entries)
{
    QGroupBox* check = NewGroupBox(page, "GroupBoxExact", "  Проверка решения  ");
    auto* rows = new QVBoxLayout(check);
    auto* row = new QHBoxLayout;
    row->addWidget(NewFormulaPicture(check, QStringLiteral("ImageU")));
    QComboBox* exact = NewFunctionBox(check, Box::cmbU, entries);
    exact->lineEdit()->setPlaceholderText(QString::fromUtf8(kExactPlaceholder));
    row->addWidget(exact, 1);
    row->addWidget(NewDialogButton(check, "BtnCrU"));
    rows->addLayout(row);
    QLabel* hint = NewLabel(check, "LabelExact", kExactHint);
    hint->setWordWrap(true);
    rows->addWidget(hint);
    return check;
}

QWidget* TFormLaba::CreatePageRaschet(EntryControls& entries)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetParamRaschet"));
    // A column that widens with the window up to a width that still reads as one form.
    auto* form = new QWidget(page);
    form->setMaximumWidth(kFormMaxWidth);
    auto* partition = new QHBoxLayout;
    partition->setSpacing(kSpacing);
    partition->addWidget(NewLabel(form, "Label6", "Разбиение отрезка [0;L]"));
    partition->addStretch();
    partition->addWidget(NewFormulaPicture(form, QStringLiteral("Image4")));
    QLineEdit* n = NewEdit(form, Box::Editn, entries);
    partition->addWidget(n, 1);

    QGroupBox* limits = NewGroupBox(form, "GroupBox3", " Пределы интегрирования по T ");
    QGridLayout* limitsGrid = NewGrid(limits);
    entries.deltaT = new QRadioButton(QStringLiteral("Задать дельта t"), limits);
    entries.deltaT->setObjectName(QStringLiteral("RadioButton1"));
    entries.tAndM = new QRadioButton(QStringLiteral("Задать T и разбиение m"), limits);
    entries.tAndM->setObjectName(QStringLiteral("RadioButton2"));
    for (QRadioButton* mode : {entries.deltaT, entries.tAndM})
        connect(mode, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    limitsGrid->addWidget(entries.deltaT, 0, 0);
    limitsGrid->addWidget(entries.tAndM, 1, 0);
    // One row per time-step box, each beside the mode it belongs to; m below T.
    const std::pair<const char*, Box> steps[] = {
        {"Image26", Box::Editdeltat}, {"Image5", Box::EditT}, {"Image6", Box::Editm}};
    int row = 0;
    QList<QLineEdit*> numbers{n};
    for (const auto& [picture, box] : steps) {
        QLabel* label = NewFormulaPicture(limits, QString::fromLatin1(picture));
        QLineEdit* edit = NewEdit(limits, box, entries);
        KeepRoomWhenHidden(label, edit);
        limitsGrid->addWidget(label, row, 1, Qt::AlignRight);
        limitsGrid->addWidget(edit, row, 2);
        numbers.append(edit);
        ++row;
    }
    // Of the mode "Задать T и разбиение m" only, shown with T and m.
    auto* stopAtT = new QCheckBox(QStringLiteral("Остановиться при t = T"), limits);
    stopAtT->setObjectName(QStringLiteral("CheckStopAtT"));
    KeepRoomWhenHidden(stopAtT);
    entries.checks[static_cast<std::size_t>(Check::StopAtT)] = stopAtT;
    limitsGrid->addWidget(stopAtT, row, 1, 1, 2);
    limitsGrid->setColumnStretch(2, 1);
    for (QLineEdit* number : numbers)
        number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QString::fromLatin1(kLongestNumber)) + 12);

    QFrame* panel = NewSunkenPanel(form, "Panel1");
    panel->setMinimumHeight(53);
    auto* rRow = new QHBoxLayout(panel);
    rRow->addWidget(NewFormulaPicture(panel, QStringLiteral("Image27")));
    labR_ = new QLabel(QStringLiteral("Здесь будет r"), panel);
    labR_->setObjectName(QStringLiteral("LabR"));
    labR_->setTextFormat(Qt::PlainText);
    QFont bold(QStringLiteral("MS Sans Serif"), 10);
    bold.setBold(true);
    labR_->setFont(bold);
    labR_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* rColumn = new QVBoxLayout;
    rColumn->addWidget(labR_);
    labStability_ = NewLabel(panel, "LabStability", "");
    labStability_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rColumn->addWidget(labStability_);
    rRow->addLayout(rColumn, 1);

    auto* apply = new QPushButton(QStringLiteral("Применить"), form);
    apply->setObjectName(QStringLiteral("BtnUpdateRaschetParams"));
    connect(apply, &QPushButton::clicked, this, [this] { BtnUpdateRaschetParamsClick(); });

    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addLayout(partition);
    column->addWidget(limits);
    column->addWidget(panel);
    column->addWidget(apply, 0, Qt::AlignRight);
    column->addWidget(CreateUnstableCheck(form, entries));
    column->addStretch();
    // The scheme beside the grid, as wide as the grid's column at most and as high as the page:
    // its plot takes what a larger window gives.
    QWidget* scheme = CreateSchemeFrame(page, entries);
    scheme->setMaximumWidth(kFormMaxWidth);
    // The two columns just fit the window's least width: the room between them and at the
    // right edge is narrower than elsewhere.
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing / 2, kSpacing);
    layout->setSpacing(kSpacing / 2);
    layout->addWidget(form, 1);
    layout->addWidget(scheme, 1);
    layout->addStretch(1);
    return page;
}

QWidget* TFormLaba::CreatePageDemo(EntryControls& entries)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetRaschet"));
    chart_ = new DemoChart(page);

    QFrame* speed = NewSunkenPanel(page, "PanelSpeed");
    speed->setFixedHeight(25);
    auto* speedLayout = new QHBoxLayout(speed);
    speedLayout->setContentsMargins(4, 0, 4, 0);
    speedLayout->addWidget(NewLabel(speed, "Label4", "Темп демонстрации"));
    speedLayout->addSpacing(kSpacing);
    // Its left end is the fastest pace, its right end the slowest.
    speedLayout->addWidget(NewLabel(speed, "LabelFaster", "быстрее"));
    QSlider* pace = NewTrackBar(speed, "TrackBarScore", Qt::Horizontal, 0, 10);
    speedLayout->addWidget(pace, 1);
    speedLayout->addWidget(NewLabel(speed, "LabelSlower", "медленнее"));
    connect(pace, &QSlider::valueChanged, this, &TFormLaba::TrackBarScoreChange);
    speedLayout->addSpacing(2 * kSpacing);
    speedLayout->addWidget(NewLabel(speed, "LabelLayersPerTick", "Слоёв за такт"));
    layersPerTick_ = new QComboBox(speed);
    layersPerTick_->setObjectName(QStringLiteral("ComboLayersPerTick"));
    for (int layers : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})
        layersPerTick_->addItem(QString::number(layers));
    speedLayout->addWidget(layersPerTick_);

    QFrame* zoomPanel = NewSunkenPanel(page, "Panel2");
    zoomPanel->setFixedWidth(25);
    auto* zoomLayout = new QVBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(0, 2, 0, 2);
    QSlider* zoom = NewTrackBar(zoomPanel, "TrackBarZoom", Qt::Vertical, 1, 50);
    zoom->setInvertedAppearance(true);  // 1 at the top
    zoom->setInvertedControls(true);
    zoom->setToolTip(QString::fromUtf8(kZoomHint));
    zoomLayout->addWidget(zoom);
    connect(zoom, &QSlider::valueChanged, this, &TFormLaba::TrackBarZoomChange);

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chart_, 0, 0);
    layout->addWidget(zoomPanel, 0, 1);
    layout->addWidget(speed, 1, 0, 1, 2);
    layout->addWidget(CreateComparePanel(page, entries), 2, 0, 1, 2);
    return page;
}

QLineEdit* TFormLaba::NewEdit(QWidget* parent, Box box, EntryControls& entries)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(BoxName(box)));
    edit->setFont(EntryFont());
    entries.boxes[static_cast<std::size_t>(box)] = edit;
    ConnectEntry(edit, box);
    // The program's own different texts count as changes too.
    connect(edit, &QLineEdit::textChanged, this, [this] { EditLChange(); });
    return edit;
}

QComboBox* TFormLaba::NewFunctionBox(QWidget* parent, Box box, EntryControls& entries)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(BoxName(box)));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, leaving the box picks a history item only when the text matches it
    // exactly, letter case included, so the typed text stays as typed.
    combo->setCompleter(nullptr);
    // A long history item must not widen the page: the box takes the width the page gives it.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    combo->setFont(EntryFont());
    combo->lineEdit()->setMaxLength(static_cast<int>(kMostExpressionTextSize));
    entries.boxes[static_cast<std::size_t>(box)] = combo;
    ConnectEntry(combo, box);
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { EditLChange(); });
    connect(combo, &QComboBox::activated, this, [this, box] { cmbmuClick(box); });
    return combo;
}

QPushButton* TFormLaba::NewDialogButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QString::fromLatin1(name));
    // As narrow as its three points.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    // A click leaves the focus in the function box, whose step would otherwise report a bad
    // text before the dialog could mend it; Tab still reaches the button.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, button] { BtnCrfClick(button); });
    return button;
}

void TFormLaba::ConnectEntry(QWidget* control, Box box)
{
    control->installEventFilter(this);
    focusWatcher_->Watch(control, [this, box] { EditaaExit(box); });
}

}  // namespace teplo
