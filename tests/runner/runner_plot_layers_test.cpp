// teplo-run --plot as a whole process: every printed layer is a curve up to twelve of them; more
// are drawn as twelve chosen evenly, the first and the last among them, and the legend counts all;
// an exact solution is drawn dashed beside them with the error in the title.
#include "text_lines.h"
#include "whole_process.h"

#include "base/figure_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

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

// The texts of an SVG's text elements in their order, joined: the generator parts a line into runs.
std::string SvgText(const std::string& svg)
{
    std::string text;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t from = svg.find('>', at) + 1, to = svg.find("</text>", from);
        text += svg.substr(from, to - from);
    }
    return text;
}

// The paths of the first group drawn with a dashed pen.
std::size_t DashedPaths(const std::string& svg)
{
    const std::size_t group = svg.find("stroke-dasharray");
    if (group == std::string::npos)
        return 0;
    const std::string inside = svg.substr(group, svg.find("</g>", group) - group);
    return Count(inside, "<path");
}

// u = sin(πx) e^(−π²t) on n = 5: U dashed beside each layer, and the title says the error of the
// last one as the CSV's err column has it.
TEST_P(RunnerPlotLayers, AnExactSolutionIsDrawnDashedWithTheErrorInTheTitle)
{
    const std::string sine =
        Local("[Common]\r\naa=1\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n[Begin]\r\nu(x,0)=sin(3#14159265358979*x)\r\n"
              "[GranicaLeft]\r\ntype=0\r\nmu(t)=0\r\n[GranicaRight]\r\ntype=0\r\nnu(t)=0\r\n"
              "[Calculate]\r\nn=5\r\ndt=0#02\r\n");
    const std::string exact = Local("exact=sin(3#14159265358979*x)*exp(-3#14159265358979^2*t)");
    const std::string plot = folder.File("U.svg"), plain = folder.File("без U.svg");
    const ProcessResult run = RunFile(sine, {"--steps", "20", "--every", "5", "--plot", plot, "--set", exact});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string svg = test::ReadFileBytes(plot);
    EXPECT_EQ(DashedPaths(svg), 5u);  // layers 0, 5, …, 20

    // The last layer's error from its CSV rows: step,t,i,x,u,U,err.
    const auto number = [](const std::string& text) {
        double value = std::nan("");
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    double largest = -1, at = 0;
    for (const std::string& line : test::Split(run.out)) {
        const std::vector<std::string> f = test::Split(line, ',');
        if (f.size() == 7 && f[0] == "20" && std::abs(number(f[6])) > largest) {
            largest = std::abs(number(f[6]));
            at = number(f[3]);
        }
    }
    ASSERT_GT(largest, 0);
    const std::string title = SvgText(svg);
    const std::string expected =
        "max|u − U| = " + FigureText(largest, Separator(), 3) + " при x = " + FigureText(at, Separator());
    EXPECT_NE(title.find(expected), std::string::npos) << expected << " not in " << title;
    EXPECT_NE(title.find("слой 20"), std::string::npos) << title;
    EXPECT_NE(title.find("U(x,t), точное"), std::string::npos) << title;

    // Without U neither.
    ASSERT_EQ(RunFile(sine, {"--steps", "20", "--every", "5", "--plot", plain}).status, 0);
    const std::string without = test::ReadFileBytes(plain);
    EXPECT_EQ(DashedPaths(without), 0u);
    EXPECT_EQ(SvgText(without).find("max|u"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Locales, RunnerPlotLayers, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
