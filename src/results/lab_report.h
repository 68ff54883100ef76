#pragma once
// The lab report of an experiment as a PDF in Russian, its text selectable: a title with the
// date; the problem statement filled with the experiment's values as the statement panel fills
// it; the entries and the function parameters; the chart; the map of the run when there is
// one; u at up to 11 evenly spread nodes of each layer given. One piece for the window and
// teplo-run.

#include "results/layer.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <stdexcept>
#include <vector>

class QTextDocument;

namespace teplo {

class EntryBoxes;
class ParamTable;
class TExperiment;

// More layers than this are tabulated as this many, evenly chosen, the first and the last
// among them, and the report says so.
inline constexpr std::size_t kMostTableLayers = 100;
inline constexpr std::size_t kTableNodes = 11;

struct ReportInput {
    QString name;               // "Эксперимент №1", or the experiment file's name
    QDateTime made;             // the date and time in the title; now when not valid
    QString statementFile;      // opt/Problem.rtf; a file that cannot be read leaves a note
    std::vector<Layer> layers;  // tabulated, in this order
    QImage chart;               // the window's chart or the plot of layers; none when null
    QImage map;                 // the map u(x,t); none when null
    std::size_t layerCount = 0;  // the layers `layers` were chosen from, when there were more
};

// A report that cannot be put on pages: its text says why.
class ReportLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds, the boxes' texts and the time-step mode come from `boxes`, the numbers and the
// display texts from the experiment. Raises ReportLayoutError.
QByteArray LabReportPdf(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
                        const ReportInput& input);

// The document on A4 pages, each with its number. Raises ReportLayoutError when it takes more
// than kMostReportPages pages or cannot be painted.
QByteArray ReportPdf(QTextDocument& document, const QString& title);

// Raises ResultWriteError, for a report that cannot be put on pages too.
void SaveLabReport(const QString& path, const TExperiment& experiment, const EntryBoxes& boxes,
                   const ParamTable& params, const ReportInput& input);

}  // namespace teplo
