#include "windows/experiment_window/analysis_window.h"

#include "engine/numbers.h"
#include "form/validation.h"
#include "results/number_text.h"
#include "windows/experiment_window/series_plot_view.h"
#include "windows/message_box.h"
#include "windows/screen_room.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace teplo {
namespace {

constexpr QSize kSize(640, 480);
constexpr QSize kMinimumSize(480, 360);
constexpr int kGap = 12;

const char* const kPointMessage = "Недопустимое значение точки наблюдения x₀.\nИсправьте, пожалуйста.";

// The objectNames of a view's page and plot.
struct ViewNames {
    const char* page;
    const char* plot;
};

// Heat leaves the switch and takes the final return, so the function returns names for whatever
// value it is given.
ViewNames NamesOf(AnalysisView view)
{
    switch (view) {
    case AnalysisView::Error: return {"PageError", "PlotError"};
    case AnalysisView::Point: return {"PagePoint", "PlotPoint"};
    case AnalysisView::Heat: break;
    }
    return {"PageHeat", "PlotHeat"};
}

// One number serves as the index into plots_ and as the tab's position. ShowView goes from view to
// tab by it and CurrentView goes back through kAnalysisViews, so that array must list the views in
// the order of their enumerator values.
std::size_t Index(AnalysisView view) { return static_cast<std::size_t>(view); }

QPushButton* NewButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

AnalysisWindow::AnalysisWindow(const RunAnalysis& analysis, AnalysisCommands commands, QWidget* parent)
    : QWidget(parent, Qt::Tool), analysis_(analysis), commands_(std::move(commands))
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setMinimumSize(kMinimumSize);
    resize(kSize);
    views_ = new QTabWidget(this);
    views_->setObjectName(QStringLiteral("AnalysisViews"));
    for (AnalysisView view : kAnalysisViews)
        views_->addTab(NewViewPage(view), ViewTitle(view));
    connect(views_, &QTabWidget::currentChanged, this, [this] {
        changed_ = true;
        if (CurrentView() != AnalysisView::Point)
            StopAsking();
    });

    QPushButton* save = NewButton(this, "BtnSaveViewPicture", "Сохранить изображение…");
    QPushButton* csv = NewButton(this, "BtnExportView", "Экспорт в CSV…");
    QPushButton* study = NewButton(this, "BtnConvergence", "Исследование сходимости…");
    connect(save, &QPushButton::clicked, this, [this] { commands_.savePicture(CurrentView()); });
    connect(csv, &QPushButton::clicked, this, [this] { commands_.exportCsv(CurrentView()); });
    connect(study, &QPushButton::clicked, this, [this] { commands_.study(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(csv);
    buttons->addStretch();
    buttons->addWidget(study);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(views_, 1);
    layout->addLayout(buttons);
    timer_.setInterval(kLeastRedrawMs);
    connect(&timer_, &QTimer::timeout, this, &AnalysisWindow::RedrawIfChanged);
}

QWidget* AnalysisWindow::NewViewPage(AnalysisView view)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(NamesOf(view).page));
    auto* plot = new SeriesPlotView(page);
    plot->setObjectName(QString::fromLatin1(NamesOf(view).plot));
    plots_[Index(view)] = plot;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(plot, 1);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    if (view == AnalysisView::Error) {
        logError_ = new QCheckBox(QStringLiteral("Логарифмическая шкала (без нулевой погрешности при t = 0)"), page);
        logError_->setObjectName(QStringLiteral("CheckLogError"));
        connect(logError_, &QCheckBox::toggled, this, [this] {
            changed_ = true;
            RedrawIfChanged();
        });
        row->addWidget(logError_);
    } else if (view == AnalysisView::Point) {
        row->addWidget(new QLabel(QStringLiteral("x₀ ="), page));
        pointBox_ = new QLineEdit(page);
        pointBox_->setObjectName(QStringLiteral("EditPointX"));
        pointBox_->setMaximumWidth(120);
        connect(pointBox_, &QLineEdit::editingFinished, this, &AnalysisWindow::TakePoint);
        row->addWidget(pointBox_);
        pickPoint_ = NewButton(page, "BtnPickPoint", "Указать на графике");
        pickPoint_->setCheckable(true);
        pickPoint_->setToolTip(QStringLiteral("Следующий щелчок по графику на странице «Расчет» задаёт x₀"));
        connect(pickPoint_, &QPushButton::toggled, this, [this](bool asked) { commands_.askPoint(asked); });
        row->addWidget(pickPoint_);
    }
    row->addStretch();
    return page;
}

// The qualified name is needed: inside the class the plain one would find this method, not the
// free function.
void AnalysisWindow::PlaceBeside(const QWidget& widget) { teplo::PlaceBeside(*this, widget, kGap); }

void AnalysisWindow::SetErrorNote(const QString& note)
{
    // Setting the same note again costs no redraw.
    if (note != errorNote_) {
        errorNote_ = note;
        changed_ = true;
    }
}

void AnalysisWindow::ShowPoint(double x0)
{
    // Setting the text from code does not emit editingFinished, so showing a point does not run
    // TakePoint.
    pointBox_->setText(QString::fromStdString(RealForm(x0)));
    changed_ = true;
}

bool AnalysisWindow::AskingPoint() const { return pickPoint_->isChecked(); }

void AnalysisWindow::StopAsking() { pickPoint_->setChecked(false); }

// Text that is no number gets the fixed message; a number goes to choosePoint, whose empty answer
// means it was taken. After a refusal the text stays, selected, ready to be typed over.
void AnalysisWindow::TakePoint()
{
    const std::optional<double> x0 = ReadReal(pointBox_->text().toStdString());
    const QString refusal = x0 ? commands_.choosePoint(*x0) : QString::fromUtf8(kPointMessage);
    if (refusal.isEmpty())
        return;
    ShowMessage(this, QString::fromUtf8(kCaptionError), refusal, QMessageBox::NoIcon);
    pointBox_->setFocus(Qt::OtherFocusReason);
    pointBox_->selectAll();
}

AnalysisView AnalysisWindow::CurrentView() const
{
    return kAnalysisViews[static_cast<std::size_t>(views_->currentIndex())];
}

void AnalysisWindow::ShowView(AnalysisView view) { views_->setCurrentIndex(static_cast<int>(Index(view))); }

SeriesPlot AnalysisWindow::PlotOf(AnalysisView view) const
{
    ViewOptions options;
    options.logError = logError_->isChecked();
    options.separator = DecimalSeparator();
    options.note = view == AnalysisView::Error ? errorNote_ : QStringLiteral("Слоёв ещё нет.");
    if (commands_.compared)
        commands_.compared(options);
    return ViewPlot(analysis_, view, options);
}

QSize AnalysisWindow::PlotSize() const { return plots_[Index(CurrentView())]->size(); }

void AnalysisWindow::RedrawIfChanged()
{
    if (!changed_)
        return;
    // Cleared before drawing, so a change flagged during the drawing would survive to the next
    // tick.
    changed_ = false;
    const AnalysisView view = CurrentView();
    plots_[Index(view)]->SetPlot(PlotOf(view));
}

void AnalysisWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Forces a drawing at showing, before the first tick. While the window is hidden the flag can
    // still be set, but nothing is drawn.
    changed_ = true;
    RedrawIfChanged();
    timer_.start();
}

void AnalysisWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
    StopAsking();
}

}  // namespace teplo
