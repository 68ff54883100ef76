// Writes what a run leaves, for a person to look at: a run of an experiment with a source and
// heat exchange at the right end, its map, the plot of five layers and the lab report.
//   QT_QPA_PLATFORM=offscreen teplo-results-sample OUT_FOLDER

#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"
#include "results/lab_report.h"
#include "results/layer_csv.h"
#include "results/layer_plot.h"
#include "results/output_file.h"
#include "results/run_history.h"
#include "results/run_map.h"

#include <QDir>
#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv)
{
    using namespace teplo;
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: teplo-results-sample OUT_FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    SetDecimalSeparator(',');

    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);
    PlainEntryBoxes boxes;
    NewExperimentEntries(boxes, experiment);
    boxes.SetKind(End::Right, kHeatExchange);
    boxes.SetText(Box::cmbf, "c*sin(3.14*x/l)");
    boxes.SetText(Box::cmbQL, "0");
    boxes.SetText(Box::Editdeltat, "0,01");
    ValidateEntries(boxes, experiment, Sender::None());
    params.SetCell(ParamColumn(params, "c"), 1, "0,5");

    RunHistory history;
    std::vector<Layer> layers;
    int code = 0;
    experiment.InitLayers(code);
    for (int step = 0; step <= 600 && code == 0; ++step) {
        if (step > 0)
            experiment.NextLayer(code);
        const Layer layer = CurrentLayer(experiment, step);
        history.Record(layer);
        if (step % 150 == 0)
            layers.push_back(layer);
    }
    if (code != 0) {
        std::cerr << "evaluation code " << code << '\n';
        return 1;
    }
    try {
        SaveRunMap(out.filePath("map.png"), history, QSize(720, 480), ',');
        SaveLayerPlot(out.filePath("plot.png"), layers, QSize(720, 440), ',');
        SaveLayerPlot(out.filePath("plot.svg"), layers, QSize(720, 440), ',');
        SaveResultFile(out.filePath("layer.csv"), QByteArray::fromStdString(LayerCsv(layers.back(), ',')));
        ReportInput input{QStringLiteral("Эксперимент №1"),
                          QDateTime::currentDateTime(),
                          QStringLiteral(TEPLO_SOURCE_DIR "/opt/Problem.rtf"),
                          layers,
                          LayerPlotImage(layers, QSize(720, 440), ',', 2),
                          RunMapImage(history, QSize(720, 480), ',', 2)};
        SaveLabReport(out.filePath("report.pdf"), experiment, boxes, params, input);
    } catch (const ResultWriteError& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
