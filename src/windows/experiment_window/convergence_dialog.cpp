#include "windows/experiment_window/convergence_dialog.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "form/entry_boxes.h"
#include "experiment/experiment.h"
#include "form/validation.h"
#include "results/study_pictures.h"
#include "windows/experiment_window/series_plot_view.h"
#include "windows/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace teplo {
namespace {

constexpr int kPollMs = 50;
constexpr int kProgressSteps = 1000;
constexpr Refinement kRules[] = {Refinement::KeepR, Refinement::DtWithH, Refinement::DtOnly};
const char* const kTimeMessage = "Недопустимое значение времени T*: нужно число больше 0.\nИсправьте, пожалуйста.";
const char* const kDtWithHHint = "Δt ∝ h удваивает r на каждом уровне: здесь r самого мелкого уровня не меньше порога";

QPushButton* NewButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The caption a failure of its kind is shown with, as the experiment window shows its like.
QString CaptionOf(StudyFailure::Kind kind)
{
    return QString::fromUtf8(kind == StudyFailure::Kind::Code ? kCaptionFunction : kCaptionError);
}

}  // namespace

ConvergenceDialog::ConvergenceDialog(StudySources sources, QWidget* parent)
    : QDialog(parent), sources_(std::move(sources))
{
    setObjectName(QStringLiteral("ConvergenceDialog"));
    setWindowTitle(QStringLiteral("Исследование сходимости"));
    resize(760, 620);

    levels_ = new QSpinBox(this);
    levels_->setObjectName(QStringLiteral("SpinLevels"));
    levels_->setRange(kLeastStudyLevels, kMostStudyLevels);
    levels_->setValue(kDefaultStudyLevels);
    rule_ = new QComboBox(this);
    rule_->setObjectName(QStringLiteral("ComboRefine"));
    for (Refinement rule : kRules)
        rule_->addItem(QString::fromStdString(RefinementName(rule)));
    time_ = new QLineEdit(this);
    time_->setObjectName(QStringLiteral("EditStudyTime"));
    finest_ = new QLabel(this);
    finest_->setObjectName(QStringLiteral("LabelStudyFinest"));
    connect(levels_, &QSpinBox::valueChanged, this, &ConvergenceDialog::UpdateRules);
    connect(time_, &QLineEdit::textChanged, this, &ConvergenceDialog::UpdateRules);
    connect(rule_, &QComboBox::currentIndexChanged, this, &ConvergenceDialog::UpdateRules);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Число сеток K:"), levels_);
    form->addRow(QStringLiteral("Шаг по времени:"), rule_);
    form->addRow(QStringLiteral("До времени T*:"), time_);
    form->addRow(QString(), finest_);

    start_ = NewButton(this, "BtnStudyStart", "Вычислить");
    cancel_ = NewButton(this, "BtnStudyCancel", "Отмена");
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("StudyProgress"));
    progress_->setRange(0, kProgressSteps);
    connect(start_, &QPushButton::clicked, this, &ConvergenceDialog::Start);
    connect(cancel_, &QPushButton::clicked, this, &ConvergenceDialog::Cancel);
    auto* running = new QHBoxLayout;
    running->addWidget(start_);
    running->addWidget(progress_, 1);
    running->addWidget(cancel_);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("LabelStudyNote"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("StudyTable"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    plot_ = new SeriesPlotView(this);
    plot_->setObjectName(QStringLiteral("StudyPlot"));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(table_);
    split->addWidget(plot_);
    split->setStretchFactor(1, 1);

    copy_ = NewButton(this, "BtnCopyStudyTable", "Копировать таблицу");
    save_ = NewButton(this, "BtnSaveStudyPicture", "Сохранить изображение…");
    QPushButton* close = NewButton(this, "BtnStudyClose", "Закрыть");
    connect(copy_, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(TableText()); });
    connect(save_, &QPushButton::clicked, this, [this] { sources_.savePlot(plot_->Plot(), plot_->size()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* kept = new QHBoxLayout;
    kept->addWidget(copy_);
    kept->addWidget(save_);
    kept->addStretch();
    kept->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(running);
    layout->addWidget(note_);
    layout->addWidget(split, 1);
    layout->addLayout(kept);

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &ConvergenceDialog::Poll);
    SetRunning(false);
    Propose();
}

ConvergenceDialog::~ConvergenceDialog()
{
    // The worker reads only its own copies, but writes into this.
    cancelled_ = true;
    if (thread_.joinable())
        thread_.join();
}

void ConvergenceDialog::Propose()
{
    if (Running())
        return;
    time_->setText(QString::fromStdString(
        RealForm(DefaultStudyTime(sources_.entries, sources_.experiment, sources_.run()))));
    UpdateRules();
}

std::optional<double> ConvergenceDialog::StudyTime() const
{
    const std::optional<double> until = ReadReal(time_->text().toStdString());
    return until && *until > 0 && std::isfinite(*until) ? until : std::nullopt;
}

StudyPlan ConvergenceDialog::Plan() const
{
    StudyPlan plan;
    plan.levels = levels_->value();
    plan.rule = kRules[std::max(0, rule_->currentIndex())];
    plan.until = StudyTime().value_or(1);
    plan.firstSteps = FirstLevelSteps(plan.until, sources_.entries, sources_.experiment, sources_.run());
    return plan;
}

// «Δt ∝ h» only where every level's r stays below the threshold; the finest level said.
void ConvergenceDialog::UpdateRules()
{
    StudyPlan withH = Plan();
    withH.rule = Refinement::DtWithH;
    const bool stable = LevelsStable(withH, sources_.experiment);
    QStandardItem* item = qobject_cast<QStandardItemModel*>(rule_->model())->item(1);
    item->setEnabled(stable);
    item->setToolTip(stable ? QString() : QString::fromUtf8(kDtWithHHint));
    if (!stable && rule_->currentIndex() == 1)
        rule_->setCurrentIndex(0);
    const StudyLevel finest = PlanLevels(Plan(), sources_.experiment).back();
    finest_->setText(QStringLiteral("Самая мелкая сетка: n = %1, слоёв %2, r = %3")
                         .arg(finest.n)
                         .arg(finest.steps)
                         .arg(QString::fromStdString(FigureText(finest.r, DecimalSeparator()))));
}

bool ConvergenceDialog::Start()
{
    if (Running())
        return false;
    if (!StudyTime()) {
        ShowMessage(this, QString::fromUtf8(kCaptionError), QString::fromUtf8(kTimeMessage), QMessageBox::NoIcon);
        time_->setFocus(Qt::OtherFocusReason);
        time_->selectAll();
        return false;
    }
    StudySource source = SourceOf(sources_.entries, sources_.params);
    const StudyPlan plan = Plan();
    cancelled_ = false;
    share_ = 0;
    done_ = false;
    outcome_.reset();
    failure_.reset();
    note_->setText(QStringLiteral("Вычисляется…"));
    SetRunning(true);
    thread_ = std::thread([this, source = std::move(source), plan] {
        try {
            outcome_ = RunStudy(source, plan, {[this](double share) { share_.store(share, std::memory_order_relaxed); },
                                               &cancelled_});
        } catch (const StudyFailure& failure) {
            failure_ = failure;
        } catch (const std::exception& failure) {
            failure_ = StudyFailure(StudyFailure::Kind::Failure, failure.what(), "");
        }
        done_.store(true, std::memory_order_release);
    });
    poll_.start();
    return true;
}

void ConvergenceDialog::Cancel() { cancelled_ = true; }

void ConvergenceDialog::SetRunning(bool running)
{
    for (QWidget* choice : {static_cast<QWidget*>(levels_), static_cast<QWidget*>(rule_),
                            static_cast<QWidget*>(time_), static_cast<QWidget*>(start_)})
        choice->setEnabled(!running);
    cancel_->setEnabled(running);
    copy_->setEnabled(!running && result_.has_value());
    save_->setEnabled(!running && result_.has_value());
}

void ConvergenceDialog::Poll()
{
    progress_->setValue(static_cast<int>(share_.load(std::memory_order_relaxed) * kProgressSteps));
    if (done_.load(std::memory_order_acquire))
        Finish();
}

void ConvergenceDialog::Finish()
{
    poll_.stop();
    thread_.join();
    if (outcome_) {
        result_ = std::move(outcome_);
        outcome_.reset();
        ShowResult(*result_);
        if (sources_.finished)
            sources_.finished(*result_);
    }
    SetRunning(false);
    if (failure_)
        ShowFailure(*failure_);
}

void ConvergenceDialog::ShowResult(const StudyResult& result)
{
    progress_->setValue(kProgressSteps);
    const TextTable table = StudyTable(result, DecimalSeparator());
    table_->clear();
    table_->setColumnCount(static_cast<int>(table.titles.size()));
    table_->setHorizontalHeaderLabels(table.titles);
    table_->setRowCount(static_cast<int>(table.rows.size()));
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (int c = 0; c < table.rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(table.rows[r][c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(static_cast<int>(r), c, item);
        }
    table_->resizeColumnsToContents();
    note_->setText(StudyNote(result, DecimalSeparator()));
    plot_->SetPlot(StudyPlot(result));
}

void ConvergenceDialog::ShowFailure(const StudyFailure& failure)
{
    if (failure.kind() == StudyFailure::Kind::Cancelled) {
        note_->setText(QStringLiteral("Исследование прервано."));
        return;
    }
    const QString text = QString::fromStdString(failure.message()) +
                         (failure.where().empty() ? QString() : QStringLiteral("\n(%1)").arg(QString::fromStdString(failure.where())));
    note_->setText(QStringLiteral("Исследование не завершено: ") + text);
    ShowMessage(this, CaptionOf(failure.kind()), text, QMessageBox::NoIcon);
}

QString ConvergenceDialog::TableText() const
{
    return result_ ? teplo::TableText(StudyTable(*result_, DecimalSeparator())) : QString();
}

void ConvergenceDialog::closeEvent(QCloseEvent* event)
{
    // A study of a closed dialog would only be lost: it stops.
    if (Running()) {
        Cancel();
        thread_.join();
        poll_.stop();
        done_ = false;
        SetRunning(false);
        note_->setText(QStringLiteral("Исследование прервано."));
    }
    QDialog::closeEvent(event);
}

}  // namespace teplo
