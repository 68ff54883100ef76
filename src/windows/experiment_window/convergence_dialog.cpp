#include "windows/experiment_window/convergence_dialog.h"

#include "analysis/study_basis.h"
#include "analysis/study_memory.h"
#include "base/figure_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/entry_boxes.h"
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
constexpr int kWatchMs = 300;
constexpr int kProgressSteps = 1000;
// The order is that of the combo box: Plan turns the current index into a rule through this array,
// and UpdateRules counts on DtWithH being at index 1.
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
    stale_ = new QLabel(this);
    stale_->setObjectName(QStringLiteral("LabelStudyStale"));
    stale_->setWordWrap(true);
    stale_->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    stale_->hide();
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
    layout->addWidget(stale_);
    layout->addWidget(split, 1);
    layout->addLayout(kept);

    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &ConvergenceDialog::Poll);
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &ConvergenceDialog::Refresh);
    SetRunning(false);
    Propose();
}

ConvergenceDialog::~ConvergenceDialog()
{
    // The worker reads only its own copies, but writes into this.
    cancelled_ = true;
    // Destroying a std::thread that is still joinable ends the program. The flag is set before the
    // join so that the study can stop early instead of running to its end.
    if (thread_.joinable())
        thread_.join();
}

void ConvergenceDialog::Propose()
{
    if (Running())
        return;
    time_->setText(
        QString::fromStdString(RealForm(DefaultStudyTime(sources_.entries, sources_.experiment, sources_.run()))));
    UpdateRules();
}

std::optional<double> ConvergenceDialog::StudyTime() const
{
    const std::optional<double> until = ReadReal(time_->text().toStdString());
    // Zero, negative and infinite values are refused, and NaN too, since it fails the comparison
    // with 0.
    return until && *until > 0 && std::isfinite(*until) ? until : std::nullopt;
}

std::optional<StudyPlan> ConvergenceDialog::Plan(QString* refusal) const
{
    StudyPlan plan;
    plan.levels = levels_->value();
    plan.rule = kRules[std::max(0, rule_->currentIndex())];
    const std::optional<double> until = StudyTime();
    if (!until) {
        if (refusal)
            *refusal = QString::fromUtf8(kTimeMessage);
        return std::nullopt;
    }
    plan.until = *until;
    const std::optional<std::int64_t> steps =
        FirstLevelSteps(plan.until, sources_.entries, sources_.experiment, sources_.run());
    if (!steps) {
        if (refusal)
            *refusal = QString::fromStdString(UncountableTimeMessage(plan.until, sources_.experiment));
        return std::nullopt;
    }
    plan.firstSteps = *steps;
    return plan;
}

// «Δt ∝ h» only from σ = ½ on and where every level's r stays below the threshold; the finest
// level said, or why there is none.
void ConvergenceDialog::UpdateRules()
{
    const double sigma = sources_.experiment.sigma();
    QString refusal;
    const std::optional<StudyPlan> plan = Plan(&refusal);
    bool offered = RuleOffered(Refinement::DtWithH, sigma);
    QString hint = offered ? QString() : QString::fromStdString(RuleRefusal(Refinement::DtWithH, sigma));
    if (offered && plan) {
        StudyPlan withH = *plan;
        withH.rule = Refinement::DtWithH;
        offered = LevelsStable(withH, sources_.experiment);
        if (!offered)
            hint = QString::fromUtf8(kDtWithHHint);
    }
    QStandardItem* item = qobject_cast<QStandardItemModel*>(rule_->model())->item(1);
    item->setEnabled(offered);
    item->setToolTip(hint);
    if (!offered && rule_->currentIndex() == 1)
        rule_->setCurrentIndex(0);
    if (!plan) {
        finest_->setText(refusal);
        return;
    }
    const StudyLevel finest = PlanLevels(*plan, sources_.experiment).back();
    finest_->setText(QStringLiteral("Самая мелкая сетка: n = %1, слоёв %2, r = %3")
                         .arg(finest.n)
                         .arg(finest.steps)
                         .arg(QString::fromStdString(FigureText(finest.r, DecimalSeparator()))));
}

void ConvergenceDialog::UpdateMark()
{
    if (!result_) {
        stale_->hide();
        return;
    }
    std::vector<std::string> changed = ChangedEntries(result_->source, SourceOf(sources_.entries, sources_.params));
    if (const std::optional<StudyPlan> plan = Plan()) {
        const std::vector<std::string> choices = ChangedChoices(result_->plan, *plan);
        changed.insert(changed.begin(), choices.begin(), choices.end());
    } else {
        changed.insert(changed.begin(), "T*");
    }
    stale_->setText(QString::fromStdString(StaleMark(changed)));
    stale_->setVisible(!changed.empty());
}

void ConvergenceDialog::Refresh()
{
    if (Running())
        return;
    UpdateRules();
    UpdateMark();
}

void ConvergenceDialog::Refuse(const QString& text)
{
    note_->setText(QStringLiteral("Исследование не начато: ") + text);
    ShowMessage(this, QString::fromUtf8(kCaptionError), text, QMessageBox::NoIcon);
}

void ConvergenceDialog::ClearResult()
{
    result_.reset();
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    plot_->SetPlot(SeriesPlot{});
    progress_->setValue(0);
    stale_->hide();
    if (sources_.shown)
        sources_.shown(std::nullopt);
}

bool ConvergenceDialog::Start()
{
    if (Running())
        return false;
    Refresh();
    QString refusal;
    const std::optional<StudyPlan> chosen = Plan(&refusal);
    if (!chosen) {
        Refuse(refusal);
        time_->setFocus(Qt::OtherFocusReason);
        time_->selectAll();
        return false;
    }
    const StudyPlan plan = *chosen;
    // Refused here, before the worker, so that the program and its other experiments keep their memory.
    const TExperiment& experiment = sources_.experiment;
    if (const std::optional<std::string> memory = StudyMemoryRefusal(
            PlanLevels(plan, experiment), experiment, experiment.HasExact() && plan.rule != Refinement::DtOnly)) {
        Refuse(QString::fromStdString(*memory));
        return false;
    }
    // A new study replaces the one shown: none of its rows stay, whatever becomes of this one.
    ClearResult();
    StudySource source = SourceOf(sources_.entries, sources_.params);
    cancelled_ = false;
    share_ = 0;
    done_ = false;
    outcome_.reset();
    failure_.reset();
    note_->setText(QStringLiteral("Вычисляется…"));
    SetRunning(true);
    thread_ = std::thread([this, source = std::move(source), plan] {
        try {
            outcome_ = RunStudy(
                source, plan, {[this](double share) { share_.store(share, std::memory_order_relaxed); }, &cancelled_});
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

// Only asks the worker to stop. The controls stay locked until Poll sees done_, and a study that
// ends before noticing the flag still delivers its result.
void ConvergenceDialog::Cancel() { cancelled_ = true; }

void ConvergenceDialog::SetRunning(bool running)
{
    for (QWidget* choice : {static_cast<QWidget*>(levels_), static_cast<QWidget*>(rule_), static_cast<QWidget*>(time_),
                            static_cast<QWidget*>(start_)})
        choice->setEnabled(!running);
    cancel_->setEnabled(running);
    copy_->setEnabled(!running && result_.has_value());
    save_->setEnabled(!running && result_.has_value());
}

void ConvergenceDialog::Poll()
{
    // The share is scaled to the bar's range: 0.25 becomes 250 of 1000.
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
        if (sources_.shown)
            sources_.shown(result_);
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
    plot_->SetPlot(StudyPlot(result, DecimalSeparator()));
    UpdateMark();
}

void ConvergenceDialog::ShowFailure(const StudyFailure& failure)
{
    if (failure.kind() == StudyFailure::Kind::Cancelled) {
        note_->setText(QStringLiteral("Исследование прервано."));
        return;
    }
    const QString text =
        QString::fromStdString(failure.message()) +
        (failure.where().empty() ? QString() : QStringLiteral("\n(%1)").arg(QString::fromStdString(failure.where())));
    note_->setText(QStringLiteral("Исследование не завершено: ") + text);
    ShowMessage(this, CaptionOf(failure.kind()), text, QMessageBox::NoIcon);
}

QString ConvergenceDialog::TableText() const
{
    if (!result_)
        return {};
    return StudyInputs(*result_, DecimalSeparator()) + QLatin1Char('\n') +
           teplo::TableText(StudyTable(*result_, DecimalSeparator()));
}

void ConvergenceDialog::closeEvent(QCloseEvent* event)
{
    // A study of a closed dialog would only be lost: it stops.
    if (Running()) {
        // Finish is bypassed: the flag is set first to shorten the join, and whatever the worker
        // left is not shown. done_ is put back because the worker sets it on its way out, even
        // when cancelled.
        Cancel();
        thread_.join();
        poll_.stop();
        done_ = false;
        SetRunning(false);
        note_->setText(QStringLiteral("Исследование прервано."));
    }
    QDialog::closeEvent(event);
}

void ConvergenceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Refresh();
    watch_.start();
}

void ConvergenceDialog::hideEvent(QHideEvent* event)
{
    watch_.stop();
    QDialog::hideEvent(event);
}

}  // namespace teplo
