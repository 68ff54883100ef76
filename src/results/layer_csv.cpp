#include "results/layer_csv.h"

#include "engine/numbers.h"

namespace teplo {

char CsvFieldSeparator(char decimalSeparator) { return decimalSeparator == ',' ? ';' : ','; }

std::string LayerCsv(const Layer& layer, char decimalSeparator)
{
    const char field = CsvFieldSeparator(decimalSeparator);
    std::string text = "# t = " + ShortestForm(layer.t, decimalSeparator) + "   слой " + std::to_string(layer.number) +
                       '\n' + 'x' + field + "u\n";
    char line[2 * kShortestFormSize + 2];
    for (std::size_t i = 0; i < layer.x.size() && i < layer.u.size(); ++i) {
        char* end = WriteShortest(line, layer.x[i], decimalSeparator);
        *end++ = field;
        end = WriteShortest(end, layer.u[i], decimalSeparator);
        *end++ = '\n';
        text.append(line, end);
    }
    return text;
}

}  // namespace teplo
