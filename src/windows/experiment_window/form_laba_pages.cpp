// The controls of the experiment window's four pages.

#include "windows/application.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/focus_exit_watcher.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/dialogs/formula_pictures.h"
#include "windows/experiment_window/param_grid.h"
#include "windows/experiment_window/widget_entry_boxes.h"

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
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace teplo {
namespace {

constexpr int kEditHeight = 18;
constexpr int kComboHeight = 21;
// The boundary conditions' box fits the smallest window, so both "..." buttons show.
constexpr int kHalfWidth = 276;

const char* const kGridHint =
    "После изменения значений параметра нажатие на ENTER изменяет значения этого параметра для других функций";

QFont EntryFont() { return QFont(QStringLiteral("Verdana"), 8); }

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const char* caption, const QRect& place)
{
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* caption, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    label->move(x, y);
    return label;
}

QFrame* NewSunkenPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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

// The controls of one end of the rod: per kind a formula, a function row and a coefficient row.
struct EndLayout {
    const char* label;
    const char* caption;
    const char* kindList;
    const char* panel;
    std::array<const char*, 3> formulas;  // kind 0, 1, 2
    const char* functionPicture;          // kind 0
    const char* functionPictureQ;         // kinds 1, 2
    Box function;
    Box functionQ;
    const char* button;
    const char* conductivityPicture;  // kind 1
    const char* exchangePicture;      // kind 2
    Box conductivity;
    Box exchange;
};

const std::array<EndLayout, 2> kEnds{{
    {"Label1", "Левый конец", "ComboBoxLeft", "PanelLeft", {"Image20", "Image19", "Image21"}, "Image13",
     "Image36", Box::cmbmu, Box::cmbQ0, "BtnCrmu", "Image38", "Image40", Box::Editk0, Box::Edith0},
    {"Label2", "Правый конец", "ComboBoxRight", "PanelRight", {"Image33", "Image32", "Image34"}, "Image14",
     "Image37", Box::cmbnu, Box::cmbQL, "BtnCrnu", "Image39", "Image41", Box::EditkL, Box::EdithL},
}};

}  // namespace

void TFormLaba::CreateControls(EntryControls& entries)
{
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    // Clicking a tab takes the focus, so it leaves the entry control like any other click.
    pageControl_->tabBar()->setFocusPolicy(Qt::StrongFocus);
    pageControl_->addTab(CreatePageProblem(entries), QStringLiteral("Параметры задачи"));
    pageControl_->addTab(CreatePageFunction(), QStringLiteral("Параметры функций"));
    pageControl_->addTab(CreatePageRaschet(entries), QStringLiteral("Параметры расчета"));
    pageControl_->addTab(CreatePageDemo(), QStringLiteral("Расчет"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageControl_);
    // Entering the chart page redraws the initial layer, whose evaluation may raise: the error
    // is reported here, not unwound through the tab bar's frames.
    connect(pageControl_, &QTabWidget::currentChanged, this,
            [this] { RunReportingErrors([this] { PageControlChange(); }); });
}

QWidget* TFormLaba::CreatePageProblem(EntryControls& entries)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetParamProblem"));

    QGroupBox* equation = NewGroupBox(page, "GroupBox1", " Параметры уравнения ", {8, 8, 153, 125});
    NewLabel(equation, "Label3", "Длина стержня", 8, 16);
    NewFormulaPicture(equation, QStringLiteral("Image3"), 8, 36);
    NewEdit(equation, Box::EditL, {40, 34, 105, kEditHeight}, entries)->setText(QStringLiteral("10"));
    NewLabel(equation, "Label5", "Коэффициенты:", 8, 58);
    NewFormulaPicture(equation, QStringLiteral("Image1"), 8, 80);
    NewEdit(equation, Box::Editaa, {40, 78, 105, kEditHeight}, entries)->setText(QStringLiteral("1"));
    NewFormulaPicture(equation, QStringLiteral("Image2"), 8, 102);
    NewEdit(equation, Box::Editb, {40, 100, 105, kEditHeight}, entries)->setText(QStringLiteral("1"));

    QGroupBox* source = NewGroupBox(page, "GroupBoxNeodn", "  Неоднородность  ", {170, 8, 425, 49});
    NewFormulaPicture(source, QStringLiteral("Image11"), 8, 20);
    NewFunctionBox(source, Box::cmbf, {70, 17, 320, kComboHeight}, entries);
    NewDialogButton(source, "BtnCrf", {396, 17, 21, kComboHeight});

    QGroupBox* start = NewGroupBox(page, "BoxStartIf", "  Начальные условия  ", {170, 63, 426, 49});
    NewFormulaPicture(start, QStringLiteral("Image12"), 8, 20);
    NewFunctionBox(start, Box::cmbfi, {130, 17, 260, kComboHeight}, entries);
    NewDialogButton(start, "BtnCrfi", {396, 17, 21, kComboHeight});

    QGroupBox* bounds = NewGroupBox(page, "GroupBox2", "  Граничные условия  ", {8, 136, 2 * kHalfWidth + 28, 177});
    auto* bevel = new QFrame(bounds);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    bevel->setGeometry(kHalfWidth + 13, 14, 2, 158);
    CreateEndHalf(bounds, 0, 8, entries);
    CreateEndHalf(bounds, 1, kHalfWidth + 20, entries);
    return page;
}

void TFormLaba::CreateEndHalf(QGroupBox* group, int end, int x, EntryControls& entries)
{
    const EndLayout& half = kEnds[static_cast<std::size_t>(end)];
    NewLabel(group, half.label, half.caption, x, 20);
    auto* kinds = new QComboBox(group);
    kinds->setObjectName(QString::fromLatin1(half.kindList));
    kinds->addItems({QStringLiteral("Температура"), QStringLiteral("Тепловой поток"), QStringLiteral("Теплообмен")});
    kinds->setCurrentIndex(0);
    kinds->setGeometry(x + 90, 16, 150, kComboHeight);
    (end == 0 ? entries.kindLeft : entries.kindRight) = kinds;
    const End side = end == 0 ? End::Left : End::Right;
    connect(kinds, &QComboBox::activated, this, [this, side] { KindChange(side); });

    QFrame* panel = NewSunkenPanel(group, half.panel);
    panel->setGeometry(x, 42, kHalfWidth, 57);
    for (const char* name : half.formulas) {
        QLabel* formula = NewFormulaPicture(panel, QString::fromLatin1(name), 0, 0);
        formula->setGeometry(0, 0, panel->width(), panel->height());
        formula->setAlignment(Qt::AlignCenter);
    }

    NewFormulaPicture(group, QString::fromLatin1(half.functionPicture), x, 108);
    NewFormulaPicture(group, QString::fromLatin1(half.functionPictureQ), x, 108);
    const QRect functionPlace(x + 50, 105, kHalfWidth - 77, kComboHeight);
    NewFunctionBox(group, half.function, functionPlace, entries)->hide();
    NewFunctionBox(group, half.functionQ, functionPlace, entries)->hide();
    NewDialogButton(group, half.button, {x + kHalfWidth - 21, 105, 21, kComboHeight});

    NewFormulaPicture(group, QString::fromLatin1(half.conductivityPicture), x, 134);
    NewFormulaPicture(group, QString::fromLatin1(half.exchangePicture), x, 134);
    NewEdit(group, half.conductivity, {x + 50, 131, 100, kEditHeight}, entries);
    NewEdit(group, half.exchange, {x + 50, 131, 100, kEditHeight}, entries);
}

QWidget* TFormLaba::CreatePageFunction()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetParamFunction"));
    QGroupBox* box = NewGroupBox(page, "BoxParamf", "  Параметры для функций                 ", {});
    box->setFixedHeight(81);
    grid_ = new ParamGrid(box);
    grid_->setObjectName(QStringLiteral("GridParam"));
    grid_->setToolTip(QString::fromUtf8(kGridHint));
    grid_->onEnter = [this] { GridParamKeyPress(); };
    focusWatcher_->Watch(grid_, [this] { GridParamExit(); });
    auto* inBox = new QVBoxLayout(box);
    inBox->setContentsMargins(9, 16, 9, 8);
    inBox->addWidget(grid_);
    auto* onPage = new QVBoxLayout(page);
    onPage->setContentsMargins(0, 0, 0, 0);
    onPage->addWidget(box);
    onPage->addStretch();
    return page;
}

QWidget* TFormLaba::CreatePageRaschet(EntryControls& entries)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetParamRaschet"));
    // The row follows its label, whose width depends on the font at hand.
    QLabel* partition = NewLabel(page, "Label6", "Разбиение отрезка [0;L]", 16, 8);
    QLabel* nPicture = NewFormulaPicture(page, QStringLiteral("Image4"), std::max(146, partition->geometry().right() + 6), 7);
    NewEdit(page, Box::Editn, {std::max(180, nPicture->geometry().right() + 6), 5, 141, kEditHeight}, entries);

    QGroupBox* limits = NewGroupBox(page, "GroupBox3", " Пределы интегрирования по T ", {10, 32, 319, 89});
    entries.deltaT = new QRadioButton(QStringLiteral("Задать дельта t"), limits);
    entries.deltaT->setObjectName(QStringLiteral("RadioButton1"));
    entries.deltaT->move(8, 16);
    entries.tAndM = new QRadioButton(QStringLiteral("Задать T и разбиение m"), limits);
    entries.tAndM->setObjectName(QStringLiteral("RadioButton2"));
    entries.tAndM->move(8, 40);
    for (QRadioButton* mode : {entries.deltaT, entries.tAndM})
        connect(mode, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    NewFormulaPicture(limits, QStringLiteral("Image26"), 160, 16);
    NewEdit(limits, Box::Editdeltat, {216, 18, 95, kEditHeight - 2}, entries);
    NewFormulaPicture(limits, QStringLiteral("Image5"), 162, 47);
    NewEdit(limits, Box::EditT, {216, 46, 95, kEditHeight - 2}, entries);
    NewFormulaPicture(limits, QStringLiteral("Image6"), 162, 64);
    NewEdit(limits, Box::Editm, {216, 62, 95, kEditHeight - 2}, entries);

    QFrame* panel = NewSunkenPanel(page, "Panel1");
    panel->setGeometry(10, 125, 319, 53);
    NewFormulaPicture(panel, QStringLiteral("Image27"), 43, 3);
    labR_ = new QLabel(QStringLiteral("Здесь будет r"), panel);
    labR_->setObjectName(QStringLiteral("LabR"));
    labR_->setTextFormat(Qt::PlainText);
    QFont bold(QStringLiteral("MS Sans Serif"), 10);
    bold.setBold(true);
    labR_->setFont(bold);
    labR_->setGeometry(185, 20, 130, 20);

    auto* apply = new QPushButton(QStringLiteral("Применить"), page);
    apply->setObjectName(QStringLiteral("BtnUpdateRaschetParams"));
    apply->setGeometry(216, 184, 113, 22);
    connect(apply, &QPushButton::clicked, this, [this] { BtnUpdateRaschetParamsClick(); });
    return page;
}

QWidget* TFormLaba::CreatePageDemo()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetRaschet"));
    chart_ = new DemoChart(page);

    QFrame* speed = NewSunkenPanel(page, "PanelSpeed");
    speed->setFixedHeight(25);
    auto* speedLayout = new QHBoxLayout(speed);
    speedLayout->setContentsMargins(4, 0, 4, 0);
    speedLayout->addWidget(NewLabel(speed, "Label4", "Темп демонстрации", 0, 0));
    QSlider* pace = NewTrackBar(speed, "TrackBarScore", Qt::Horizontal, 0, 10);
    speedLayout->addWidget(pace, 1);
    connect(pace, &QSlider::valueChanged, this, &TFormLaba::TrackBarScoreChange);

    QFrame* zoomPanel = NewSunkenPanel(page, "Panel2");
    zoomPanel->setFixedWidth(25);
    auto* zoomLayout = new QVBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(0, 2, 0, 2);
    QSlider* zoom = NewTrackBar(zoomPanel, "TrackBarZoom", Qt::Vertical, 1, 50);
    zoom->setInvertedAppearance(true);  // 1 at the top
    zoom->setInvertedControls(true);
    zoomLayout->addWidget(zoom);
    connect(zoom, &QSlider::valueChanged, this, &TFormLaba::TrackBarZoomChange);

    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chart_, 0, 0);
    layout->addWidget(zoomPanel, 0, 1);
    layout->addWidget(speed, 1, 0, 1, 2);
    return page;
}

QLineEdit* TFormLaba::NewEdit(QWidget* parent, Box box, const QRect& place, EntryControls& entries)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(BoxName(box)));
    edit->setGeometry(place);
    edit->setFont(EntryFont());
    entries.boxes[static_cast<std::size_t>(box)] = edit;
    ConnectEntry(edit, box);
    // The program's own different texts count as changes too.
    connect(edit, &QLineEdit::textChanged, this, [this] { EditLChange(); });
    return edit;
}

QComboBox* TFormLaba::NewFunctionBox(QWidget* parent, Box box, const QRect& place, EntryControls& entries)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(BoxName(box)));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, leaving the box picks a history item only when the text matches it
    // exactly, letter case included, so the typed text stays as typed.
    combo->setCompleter(nullptr);
    combo->setGeometry(place);
    combo->setFont(EntryFont());
    entries.boxes[static_cast<std::size_t>(box)] = combo;
    ConnectEntry(combo, box);
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { EditLChange(); });
    connect(combo, &QComboBox::activated, this, [this, box] { cmbmuClick(box); });
    return combo;
}

QPushButton* TFormLaba::NewDialogButton(QWidget* parent, const char* name, const QRect& place)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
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
