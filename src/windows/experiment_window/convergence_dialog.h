#pragma once
// «Исследование сходимости»: the study of the experiment as entered, on K grids by the rule and
// up to the T* chosen here, computed on a worker thread with its progress and «Отмена» while the
// windows go on; then its table, which copies as text, and its log-log plot, each saying what it
// was computed from, and marked once the entries or the choices here no longer hold it.

#include "analysis/convergence_study.h"
#include "results/series_plot.h"

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace teplo {

class EntryBoxes;
class ParamTable;
class SeriesPlotView;
class TExperiment;

// Where the study comes from, and what becomes of it.
struct StudySources {
    const TExperiment& experiment;  // as entered, for T*, m and r
    const EntryBoxes& entries;
    const ParamTable& params;
    std::function<DemoRun()> run;  // the demonstration so far
    // The study shown: the table made, or none from the start of the next.
    std::function<void(const std::optional<StudyResult>&)> shown;
    std::function<void(const SeriesPlot&, QSize)> savePlot;  // «Сохранить изображение…»
};

class ConvergenceDialog final : public QDialog {
    Q_OBJECT

public:
    ConvergenceDialog(StudySources sources, QWidget* parent);
    ~ConvergenceDialog() override;

    // The choices anew from the experiment as it stands now: T* and the rules it allows.
    void Propose();
    // «Вычислить»: false, with the reason shown, when T* does not read.
    bool Start();
    void Cancel();
    bool Running() const { return thread_.joinable(); }
    const std::optional<StudyResult>& Result() const { return result_; }
    // The table as tab-separated text: what it was computed from, its titles, its rows.
    QString TableText() const;
    // The preview, the rules offered and the mark of a result for earlier entries, anew from the
    // entries as they stand; done every little while the dialog is shown.
    void Refresh();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The plan of the choices as they stand, or none with the reason.
    std::optional<StudyPlan> Plan(QString* refusal = nullptr) const;
    std::optional<double> StudyTime() const;
    void UpdateRules();
    void UpdateMark();
    // A study refused before its worker: said in a message and on the status line.
    void Refuse(const QString& text);
    void ClearResult();
    void SetRunning(bool running);
    void Poll();
    void Finish();
    void ShowResult(const StudyResult& result);
    void ShowFailure(const StudyFailure& failure);

    StudySources sources_;
    QSpinBox* levels_ = nullptr;
    QComboBox* rule_ = nullptr;
    QLineEdit* time_ = nullptr;
    QLabel* finest_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* stale_ = nullptr;
    QTableWidget* table_ = nullptr;
    SeriesPlotView* plot_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* save_ = nullptr;
    QTimer poll_;
    QTimer watch_;  // Refresh while shown

    // Shared with the worker: it writes share_ as it goes, and outcome_ before done_.
    std::thread thread_;
    std::atomic<bool> cancelled_ = false;
    std::atomic<double> share_ = 0;
    std::atomic<bool> done_ = false;
    std::optional<StudyResult> outcome_;
    std::optional<StudyFailure> failure_;

    std::optional<StudyResult> result_;  // the last study shown
};

}  // namespace teplo
