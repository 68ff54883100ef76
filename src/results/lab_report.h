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
#include <QSize>
#include <QString>
#include <QStringList>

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
// The chart and the map are drawn for the page at this size, in pixels of 96 to the inch: the
// width of the body of an A4 page within its margins and a fixed aspect, so that they are printed
// at their own scale and their labels keep their size in points, whatever shape they had on the
// screen.
inline constexpr QSize kReportPictureSize(680, 380);

// A table of texts: a row of titles, then the rows.
struct TextTable {
    QStringList titles;
    std::vector<QStringList> rows;
};

struct ReportPicture {
    QString heading;
    QImage image;
};

// The chart as it was when «Добавить график в отчет» took it, with the layer it showed.
struct ReportFigure {
    QImage image;
    std::int64_t layer = 0;
    double t = 0;
};
// A report takes at most this many such charts, a few pages each at most.
inline constexpr std::size_t kMostReportFigures = 50;

// "слой 30, t = 0,0233333": when a figure was taken, t to six significant digits.
QString FigureMoment(std::int64_t layer, double t, char separator);

struct ReportTable {
    QString heading;
    QString note;  // a paragraph before the table
    TextTable table;
};

struct ReportInput {
    QString name;                // "Эксперимент №1", or the experiment file's name
    QDateTime made;              // the date and time in the title; now when not valid
    QString statementFile;       // opt/Problem.rtf; a file that cannot be read leaves a note
    std::vector<Layer> layers;   // tabulated, in this order
    QImage chart;                // the window's chart or the plot of layers; none when null
    QImage map;                  // the map u(x,t); none when null
    std::size_t layerCount = 0;  // the layers `layers` were chosen from, when there were more
    // After the map: the analysis of the run and the convergence study, when there are any. A
    // report with tables and no layers, a study's, leaves the layers' section out.
    std::vector<ReportPicture> pictures{};
    std::vector<ReportTable> tables{};
    // The charts added to the report, printed after its chart in the order they were taken.
    std::vector<ReportFigure> figures{};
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
