// What keeping the results of a run costs: the memory of the map's history after 100 000
// layers at n = 2000 and the time to record a layer; the time to draw the map from it; the size
// of a lab report and the time to write it. Prints the figures; not a test.
//   QT_QPA_PLATFORM=offscreen build-bench/bench/results_bench [OPT_FOLDER]

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "results/lab_report.h"
#include "results/layer_plot.h"
#include "results/run_history.h"
#include "results/run_map.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace teplo::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// VmRSS of this process in MB.
double ResidentMb()
{
    // The kernel gives the figure in kB: stod skips the blanks after the colon and stops before
    // the unit, so 204800 kB becomes 200. Without such a line the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

template <class F>
double MedianMs(int runs, F&& f)
{
    std::vector<double> ms;
    for (int k = 0; k < runs; ++k) {
        const Clock::time_point start = Clock::now();
        f();
        ms.push_back(MsSince(start));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// params stands before model because members are built in order of declaration and model is
// constructed on the table. The constructor body then fills the table before the entries are made
// from the model.
struct Experiment {
    PlainParamTable params;
    TExperiment model{params};
    PlainEntryBoxes boxes;

    Experiment()
    {
        InitParamTable(params);
        NewExperimentEntries(boxes, model);
    }
};

void HistoryAndMap()
{
    Experiment e;
    e.model.SetN(2000);
    // With L = 10 and aa = 1, h = 10 / 2000 = 0.005 and h * h = 2.5e-5, hence 1e-5 / 2.5e-5 = 0.4.
    e.model.SetDt(1e-5);  // r = 0.4
    int code = 0;
    e.model.InitLayers(code);
    RunHistory history;
    // Read after InitLayers, so that what the model has already allocated stays out of the
    // history's share.
    const double before = ResidentMb();
    double recordMs = 0;
    // Step 0 records the initial layer without advancing, which makes 100 001 records for 100 000
    // steps. A nonzero code ends the loop after the layer of that step has been recorded.
    for (std::int64_t step = 0; step <= 100'000 && code == 0; ++step) {
        if (step > 0)
            e.model.NextLayer(code);
        // The clock starts after NextLayer: only taking the layer out of the model and storing it
        // are counted.
        const Clock::time_point start = Clock::now();
        history.Record(CurrentLayer(e.model, step));
        recordMs += MsSince(start);
    }
    std::printf("history, 100 001 layers at n = 2000 (code %d):\n", code);
    std::printf("  MemoryBytes %.1f MB of %.0f MB; %zu layers kept, every %lld-th; resident +%.1f MB\n",
                history.MemoryBytes() / 1048576.0, history.Budget() / 1048576.0, history.LayerCount(),
                static_cast<long long>(history.Number(1)), ResidentMb() - before);
    // Hands free heap pages back to the system, so the next figure leaves out memory that was
    // released but still held by the allocator.
    malloc_trim(0);
    std::printf("  after malloc_trim %.1f MB\n", ResidentMb() - before);
    std::printf("  Record (with CurrentLayer): %.2f us a layer\n", recordMs * 1000 / 100'001);
    std::printf("  map 720 x 480 from it: %.1f ms (median of 10)\n",
                MedianMs(10, [&] { RunMapImage(history, QSize(720, 480), ','); }));
}

void Report(const QString& statement)
{
    Experiment e;
    int code = 0;
    e.model.InitLayers(code);
    RunHistory history;
    std::vector<Layer> layers;
    for (int step = 0; step <= 600 && code == 0; ++step) {
        if (step > 0)
            e.model.NextLayer(code);
        history.Record(CurrentLayer(e.model, step));
        if (step % 150 == 0)
            layers.push_back(CurrentLayer(e.model, step));
    }
    ReportInput input{QStringLiteral("Эксперимент №1"),
                      QDateTime::currentDateTime(),
                      statement,
                      layers,
                      LayerPlotImage(layers, QSize(720, 440), ',', 2),
                      RunMapImage(history, QSize(720, 480), ',', 2)};
    QByteArray pdf;
    const double ms = MedianMs(10, [&] { pdf = LabReportPdf(e.model, e.boxes, e.params, input); });
    std::printf("report, 5 layers, chart and map at 1440 x 880 and 1440 x 960 pixels:\n");
    std::printf("  %.0f KB, %.0f ms to write (median of 10)\n", pdf.size() / 1024.0, ms);
    input.chart = input.map = QImage();
    const double plainMs = MedianMs(10, [&] { pdf = LabReportPdf(e.model, e.boxes, e.params, input); });
    std::printf("  without pictures: %.0f KB, %.0f ms\n", pdf.size() / 1024.0, plainMs);
    input.layers.assign(150, layers.back());
    const double tableMs = MedianMs(10, [&] { pdf = LabReportPdf(e.model, e.boxes, e.params, input); });
    std::printf("  without pictures, 150 layers given (100 tabulated): %.0f KB, %.0f ms\n", pdf.size() / 1024.0,
                tableMs);
}

}  // namespace
}  // namespace teplo::bench

int main(int argc, char** argv)
{
    // Must exist before the chart, the map and the report are drawn. It also removes Qt's own
    // options from argv, so argv[1] below is the folder.
    QGuiApplication app(argc, argv);
    teplo::SetDecimalSeparator(',');
    const QString source = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("opt");
    teplo::bench::Report(source + QStringLiteral("/Problem.rtf"));
    teplo::bench::HistoryAndMap();
    return 0;
}
