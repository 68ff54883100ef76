// teplo-run --plot as a whole process: every printed layer is a curve up to twelve of them; more
// are drawn as twelve chosen evenly, the first and the last among them, and the legend counts all.
#include "whole_process.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

using test::ProcessResult;

struct PlotCase {
    const char* name;
    std::vector<std::string> args;  // the layers asked for
    int printed;
    const char* last;  // t of the last layer, '#' for the separator
};

const PlotCase kCases[] = {
    {"Five", {"--steps", "4"}, 5, "0#004"},
    {"Twelve", {"--steps", "11"}, 12, "0#011"},
    {"ThirteenEveryFifth", {"--steps", "60", "--every", "5"}, 13, "0#06"},
};

class RunnerPlotLayers : public WholeProcess {};

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_P(RunnerPlotLayers, EveryPrintedLayerUpToTwelveIsACurve)
{
    for (const PlotCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string plot = folder.File(std::string(c.name) + ".svg");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--plot", plot});
        const ProcessResult run = RunFile(Local(kDeltaTFile), args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string svg = test::ReadFileBytes(plot);
        const int curves = std::min(c.printed, 12);
        EXPECT_EQ(Count(svg, ">t = "), static_cast<std::size_t>(curves));
        EXPECT_NE(svg.find(">t = 0<"), std::string::npos);
        EXPECT_NE(svg.find(">t = " + Local(c.last) + "<"), std::string::npos) << Local(c.last);
        const std::string note = std::to_string(curves) + " из " + std::to_string(c.printed) + " слоёв";
        EXPECT_EQ(svg.find(note) != std::string::npos, c.printed > 12) << note;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RunnerPlotLayers, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
