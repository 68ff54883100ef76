#include "results/history_csv.h"

#include "engine/numbers.h"
#include "results/layer_csv.h"

namespace teplo {

std::string HistoryCsvComment(const RunHistory& history)
{
    const std::size_t layers = history.LayerCount(), nodes = history.X().size();
    std::string comment = "# слои: " + std::to_string(layers) + " из " + std::to_string(history.RecordedCount());
    comment +=
        layers == history.RecordedCount() ? " (все)" : " (каждый " + std::to_string(history.Step()) + "-й и последний)";
    comment += "; узлы: " + std::to_string(nodes) + " из " + std::to_string(history.NodeCount());
    comment += nodes == history.NodeCount() ? " (все)" : " (равномерно, оба конца)";
    return comment + '\n';
}

std::string HistoryCsv(const RunHistory& history, char decimalSeparator)
{
    const char field = CsvFieldSeparator(decimalSeparator);
    std::string text = HistoryCsvComment(history);
    if (history.Empty())
        return text;
    char number[kShortestFormSize];
    // The separator goes before the value: t opens its row without one and no row ends with one.
    // Under a decimal comma a row reads "0,1;0;0,5".
    const auto add = [&](double value) {
        text += field;
        text.append(number, WriteShortest(number, value, decimalSeparator));
    };
    text += 't';
    for (double x : history.X())
        add(x);
    text += '\n';
    for (std::size_t k = 0; k < history.LayerCount(); ++k) {
        text.append(number, WriteShortest(number, history.T(k), decimalSeparator));
        for (double u : history.U(k))
            add(u);
        text += '\n';
    }
    return text;
}

}  // namespace teplo
