#include "windows/experiment_window/demo_analysis.h"

#include "analysis/convergence_study.h"
#include "analysis/study_basis.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/stability.h"
#include "results/curve_colours.h"
#include "results/output_file.h"
#include "results/picture_file.h"
#include "results/study_pictures.h"
#include "windows/experiment_window/analysis_window.h"
#include "windows/experiment_window/convergence_dialog.h"
#include "windows/experiment_window/demo_chart.h"
#include "windows/experiment_window/demo_comparison.h"
#include "windows/experiment_window/demo_results.h"
#include "windows/experiment_window/form_laba.h"

#include <QFileDialog>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

const QColor kExactColour(0xC0, 0x00, 0x00);
const char* const kExactName = "U(x,t), точное";
// U is drawn through at least this many points: a coarse grid's nodes alone would show it broken.
constexpr std::size_t kLeastExactPoints = 201;

}  // namespace

DemoAnalysis::DemoAnalysis(DemoResults& results, const DemoSources& sources) : results_(results), sources_(sources)
{
    // A click off the rod leaves the point asked.
    connect(&sources_.chart, &DemoChart::PointClicked, this, [this](double x) {
        if (ChoosePoint(x).isEmpty() && window_)
            window_->StopAsking();
    });
}

// The windows read the analysis, which goes with this.
DemoAnalysis::~DemoAnalysis()
{
    // Both are children of the experiment window, which may have destroyed them already. The
    // QPointers are then null and deleting them does nothing.
    delete window_;
    delete dialog_;
}

AnalysisWindow* DemoAnalysis::Window() const { return window_; }

ConvergenceDialog* DemoAnalysis::Dialog() const { return dialog_; }

void DemoAnalysis::StartAfresh()
{
    analysis_.StartAfresh();
    compared_.StartAfresh(sources_.comparison.Active() ? sources_.comparison.Models().Size() : 0);
    exactNumber_ = -1;
    if (window_)
        window_->Changed();
}

void DemoAnalysis::LayerComputed(const Layer& layer)
{
    // A new run starts at L/2 until a point is chosen, and whenever its point is off the rod.
    const double length = layer.x.empty() ? 0 : layer.x.back();
    if (layer.number == 0 && (!pointChosen_ || !(analysis_.Point() <= length)))
        analysis_.SetPoint(length / 2);
    exact_ = EvaluateExact(sources_.experiment, layer.t, analysis_.Point());
    exactNumber_ = layer.number;
    analysis_.Record(layer.t, layer.x, layer.u, sources_.experiment.h(), exact_);
    if (!sources_.comparison.Active() || compared_.Size() != sources_.comparison.Models().Size())
        return;
    computed_.resize(compared_.Size());
    for (std::size_t k = 0; k < computed_.size(); ++k)
        CurrentLayer(sources_.comparison.Models().Model(k), layer.number, computed_[k]);
    compared_.Record(layer.t, ErrorsOfLayer(layer, computed_));
}

SchemeErrors DemoAnalysis::ErrorsOfLayer(const Layer& layer, const std::vector<Layer>& compared) const
{
    std::vector<std::span<const double>> curves{layer.u};
    for (const Layer& other : compared)
        curves.emplace_back(other.u);
    return ErrorsOfSchemes(layer.x, curves, exact_, sources_.experiment.h());
}

// «явная (σ = 0)» and under it «max|u − U| = 1,2·10⁻³»; without U the experiment's curve is u₀,
// and each compared one says its max|u − u₀|. Two lines, so that the legend leaves the plot room.
void DemoAnalysis::NameCompared(const Layer& layer)
{
    const std::vector<Layer>& compared = sources_.comparison.Layers();
    if (!sources_.comparison.Active() || compared.empty()) {
        sources_.chart.SetComparedNames({}, {});
        return;
    }
    const SchemeErrors errors = ErrorsOfLayer(layer, compared);
    const char separator = DecimalSeparator();
    const auto named = [&](double sigma, const std::optional<LayerError>& error) {
        QString name = QString::fromStdString(SchemeName(sigma));
        if (!error)
            return name + QStringLiteral(", u₀");
        return name + (errors.againstExact ? QStringLiteral("\nmax|u − U| = ") : QStringLiteral("\nmax|u − u₀| = ")) +
               ErrorFigure(error->max, separator);
    };
    std::vector<QString> names;
    for (std::size_t k = 0; k < compared.size(); ++k)
        names.push_back(named(sources_.comparison.Models().Weight(k).sigma, errors.errors[k + 1]));
    sources_.chart.SetComparedNames(named(sources_.experiment.sigma(), errors.errors[0]), names);
}

std::vector<PlotCurve> DemoAnalysis::ComparedErrorCurves() const
{
    std::vector<PlotCurve> curves;
    if (!sources_.comparison.Active())
        return curves;
    for (std::size_t k = 0; k < compared_.Size(); ++k) {
        const ThinnedSeries& series = compared_.Of(k);
        PlotCurve curve{
            (compared_.AgainstExact() ? QStringLiteral("max |u − U|, ") : QStringLiteral("max |u − u₀|, ")) +
                QString::fromStdString(SchemeName(sources_.comparison.Models().Weight(k).sigma)),
            QColor(kComparedColours[k % kComparedColours.size()]),
            Qt::SolidLine,
            false,
            {}};
        for (std::size_t i = 0; i < series.Size(); ++i)
            curve.points.emplace_back(series.T(i), series.Value(i, 0));
        curves.push_back(std::move(curve));
    }
    return curves;
}

ViewOptions DemoAnalysis::Options() const
{
    ViewOptions options;
    options.separator = DecimalSeparator();
    options.logError = window_ && window_->PlotOf(AnalysisView::Error).yLog;
    AddCompared(options);
    return options;
}

void DemoAnalysis::AddCompared(ViewOptions& options) const
{
    options.comparedErrors = ComparedErrorCurves();
    if (!options.comparedErrors.empty())
        options.scheme = QString::fromStdString(SchemeName(sources_.experiment.sigma()));
}

bool DemoAnalysis::LayerDrawn(const Layer& layer)
{
    last_ = {layer.t, layer.number, {}, {}};
    if (exactNumber_ != layer.number)
        exact_ = EvaluateExact(sources_.experiment, layer.t, analysis_.Point());
    QString note;
    if (exact_.Had()) {
        // Compared, each scheme's error is in the legend.
        if (!sources_.comparison.Active())
            note =
                LayerErrorText(ErrorAgainst(layer.x, layer.u, exact_.u, sources_.experiment.h()), DecimalSeparator());
        // Measured over the nodes where U has a value: how many it left out is said.
        if (exact_.missing > 0)
            note += (note.isEmpty() ? QString() : QStringLiteral(", ")) +
                    QStringLiteral("узлов без U: %1 из %2").arg(exact_.missing).arg(exact_.u.size());
    } else
        note = QString::fromStdString(exact_.failure);
    sources_.chart.SetTitleNote(note);
    NameCompared(layer);
    if (window_) {
        window_->SetErrorNote(ErrorNote());
        window_->Changed();
    }
    const bool redraw = exact_.Had() || exactShown_;
    exactShown_ = exact_.Had();
    exactLine_ = exact_.Had() ? ExactLine(layer) : QList<QPointF>();
    return redraw;
}

QList<QPointF> DemoAnalysis::ExactLine(const Layer& layer) const
{
    QList<QPointF> points;
    const std::size_t nodes = std::min(layer.x.size(), exact_.u.size());
    if (nodes >= kLeastExactPoints || nodes < 2) {
        for (std::size_t i = 0; i < nodes; ++i)
            points.append({layer.x[i], exact_.u[i]});
        return points;
    }
    // Between each two nodes as many points as make the least, the nodes' own values at them.
    const std::size_t between = (kLeastExactPoints - 1) / (nodes - 1);
    for (std::size_t i = 0; i + 1 < nodes; ++i) {
        points.append({layer.x[i], exact_.u[i]});
        for (std::size_t j = 1; j < between; ++j) {
            const double x =
                layer.x[i] + (layer.x[i + 1] - layer.x[i]) * static_cast<double>(j) / static_cast<double>(between);
            points.append({x, ExactAt(sources_.experiment, x, layer.t)});
        }
    }
    points.append({layer.x[nodes - 1], exact_.u[nodes - 1]});
    return points;
}

void DemoAnalysis::AddReferences(std::vector<ReferenceLine>& lines) const
{
    if (exact_.Had())
        lines.push_back({QString::fromUtf8(kExactName), kExactColour, Qt::DashLine, exactLine_});
}

QString DemoAnalysis::ErrorNote() const
{
    // This case comes first, so that a missing U is answered with where to enter it and not with a
    // failure or a lack of layers.
    if (!sources_.experiment.HasExact())
        return QStringLiteral("Точное решение U(x,t) не задано: его можно ввести на странице «Параметры функций», "
                              "в рамке «Проверка решения».");
    if (!exact_.failure.empty())
        return QString::fromStdString(exact_.failure);
    return QStringLiteral("Слоёв ещё нет.");
}

QString DemoAnalysis::ChoosePoint(double x0)
{
    const double length = sources_.experiment.L();
    // Written as a negation so that a value that is not a number is refused too. Nothing has been
    // changed by then, and the earlier point stays in force.
    if (!(x0 >= 0 && x0 <= length))
        return QStringLiteral("Точка наблюдения должна лежать на стержне: 0 ≤ x₀ ≤ %1.\nИсправьте, пожалуйста.")
            .arg(QString::fromStdString(RealForm(length)));
    pointChosen_ = true;
    analysis_.SetPoint(x0);
    // The run so far, from the layers its history keeps.
    const RunHistory& history = results_.History();
    // The new point is set before the kept layers are replayed for it. U is evaluated at x0 for
    // each layer's own time, as exact_ holds just one layer.
    for (std::size_t k = 0; k < history.LayerCount(); ++k) {
        const std::span<const double> u = history.U(k);
        analysis_.RecordPoint(history.T(k), history.X(), std::vector<double>(u.begin(), u.end()),
                              ExactAt(sources_.experiment, x0, history.T(k)));
    }
    if (window_)
        window_->ShowPoint(x0);
    return {};
}

void DemoAnalysis::ShowAnalysis()
{
    if (!window_) {
        AnalysisCommands commands{
            [this](AnalysisView view) { SaveView(view); }, [this](AnalysisView view) { ExportView(view); },
            [this](double x0) { return ChoosePoint(x0); },
            // The window may go after the chart, with the window of the experiment.
            [chart = QPointer<DemoChart>(&sources_.chart)](bool asked) {
                if (chart)
                    chart->AskPoint(asked);
            },
            [this] { StudyConvergence(); }, [this](ViewOptions& options) { AddCompared(options); }};
        window_ = new AnalysisWindow(analysis_, std::move(commands), &sources_.window);
        ShowTitles();
        window_->PlaceBeside(sources_.window);
    }
    window_->ShowPoint(analysis_.Point());
    window_->SetErrorNote(ErrorNote());
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void DemoAnalysis::ShowTitles()
{
    if (window_)
        window_->setWindowTitle(QStringLiteral("Анализ решения — ") + sources_.window.Caption());
    if (dialog_)
        dialog_->setWindowTitle(QStringLiteral("Исследование сходимости — ") + sources_.window.Caption());
}

void DemoAnalysis::StudyConvergence()
{
    if (!dialog_) {
        StudySources sources{sources_.experiment,
                             sources_.entries,
                             sources_.params,
                             [this] {
                                 return DemoRun{last_.number, last_.t};
                             },
                             [this](const std::optional<StudyResult>& study) { study_ = study; },
                             [this](const SeriesPlot& plot, QSize size) {
                                 SavePlot(plot, size, sources_.window.Name() + QStringLiteral(", сходимость"));
                             }};
        dialog_ = new ConvergenceDialog(std::move(sources), &sources_.window);
        ShowTitles();
    } else {
        dialog_->Propose();
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void DemoAnalysis::SavePlot(const SeriesPlot& plot, QSize size, const QString& proposal)
{
    const QString path = results_.AskPictureFile(proposal);
    if (path.isEmpty())
        return;
    // The lambdas refer to path, size and plot by reference, so the writing has to be over before
    // this method returns.
    results_.WriteReporting([&] {
        SavePicture(path, size, kLeastPictureRatio, [&plot](QPainter& painter, const QRect& area) {
            DrawSeriesPlot(painter, area, plot, DecimalSeparator());
        });
    });
}

void DemoAnalysis::SaveView(AnalysisView view)
{
    SavePlot(window_->PlotOf(view), window_->PlotSize(), sources_.window.Name() + ", " + ViewTitle(view));
}

void DemoAnalysis::ExportView(AnalysisView view)
{
    const std::string text = ViewCsv(analysis_, view, DecimalSeparator());
    const QString path = results_.AskCsvFile(sources_.window.Name() + ", " + ViewTitle(view));
    if (!path.isEmpty())
        results_.WriteReporting([&] { SaveResultFile(path, QByteArray::fromStdString(text)); });
}

void DemoAnalysis::AddToReport(ReportInput& input) const
{
    const ViewOptions options = Options();
    for (AnalysisView view : kAnalysisViews) {
        // The views not asked for leave the report of a run without U as it was.
        if (!window_ && view != AnalysisView::Error)
            continue;
        const SeriesPlot plot = ViewPlot(analysis_, view, options);
        const bool curve =
            std::any_of(plot.curves.begin(), plot.curves.end(), [](const PlotCurve& c) { return c.points.size() > 1; });
        if (curve)
            input.pictures.push_back(
                {QStringLiteral("Анализ решения: ") + ViewTitle(view),
                 SeriesPlotImage(plot, kReportPictureSize, options.separator, kLeastPictureRatio)});
    }
    // A study computed for earlier entries would stand beside a problem it was not computed for.
    if (study_ && ChangedEntries(study_->source, SourceOf(sources_.entries, sources_.params)).empty()) {
        input.pictures.push_back({QStringLiteral("График сходимости"),
                                  SeriesPlotImage(StudyPlot(*study_, options.separator), kReportPictureSize,
                                                  options.separator, kLeastPictureRatio)});
        input.tables.push_back({QStringLiteral("Таблица сходимости"), StudyNote(*study_, options.separator),
                                StudyTable(*study_, options.separator)});
    }
}

}  // namespace teplo
