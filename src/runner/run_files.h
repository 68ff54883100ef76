#pragma once
// teplo-run's --plot, --map and --report: the layers of the run kept in bounded memory, then
// drawn and written without a display, by an offscreen Gui application made only for them.

#include "results/lab_report.h"
#include "results/run_history.h"
#include "runner/runner.h"

#include <QGuiApplication>
#include <QString>

#include <memory>

namespace teplo {

class RunFiles final : public RunResults {
public:
    // Starts the offscreen Gui application the drawing needs.
    explicit RunFiles(const RunOptions& options);
    ~RunFiles() override;

    // Looks for the statement a report needs; the files were tried with the run's other outputs.
    bool Prepare(std::ostream& err) override;
    void Layer(long long step, const TExperiment& experiment, bool printed, std::span<const double> exact) override;
    bool Write(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
               std::ostream& err) override;
    bool WriteStudy(const StudyResult& study, const TExperiment& experiment, const EntryBoxes& boxes,
                    const ParamTable& params, std::ostream& err) override;

private:
    bool WriteReport(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
                     std::ostream& err) const;
    // The report's title, date and statement.
    ReportInput ReportStart() const;
    // U at the layers the plot draws, none without U.
    std::vector<teplo::Layer> ExactChosen() const;

    // QGuiApplication keeps a reference to its arguments: they live as long as it does.
    int argc_;
    char* argv_[4];
    std::unique_ptr<QGuiApplication> app_;

    // A file asked for, named by its option in what is said of it.
    struct Output {
        const char* option;
        QString file;
        bool Asked() const { return !file.isEmpty(); }
    };

    QString name_;  // the experiment file's, for the report's title
    Output plot_, map_, report_;
    QString statement_;
    RunHistory history_;  // every layer, for the map
    RunHistory printed_;  // the printed layers, for the plot and the report's tables
    // U at the printed layers' nodes, when given: recorded with them, so the same ones are kept.
    RunHistory printedExact_;
};

}  // namespace teplo
