// What a person reads of a run's accuracy: logarithmic axes ticked at the decades, the plots of
// the analysis views and of a convergence study with their ranges, the study's table and note,
// the views as CSV, and the error of a layer written for the chart's title.

#include "results/analysis_views.h"
#include "results/picture_file.h"
#include "results/study_pictures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <array>
#include <cmath>

namespace teplo {
namespace {

TEST(LogAxesTest, AreTickedAtTheDecadesAndMapTheirPowersEvenly)
{
    EXPECT_EQ(DecadeLabel(-4), QStringLiteral("10⁻⁴"));
    EXPECT_EQ(DecadeLabel(0), QStringLiteral("10⁰"));
    EXPECT_EQ(DecadeLabel(12), QStringLiteral("10¹²"));

    AxesPlan plan;
    // Two decades across and four up, so the middle of each axis falls on a power of ten: 0.1 for
    // x and 1e-4 for y.
    plan.x = {0.01, 1};
    plan.y = {1e-6, 1e-2};
    plan.xLog = plan.yLog = true;
    const ChartAxes axes(plan, QRectF(0, 0, 600, 400), 0);
    const QRectF plot = axes.Plot();
    EXPECT_DOUBLE_EQ(axes.PixelX(0.01), plot.left());
    EXPECT_DOUBLE_EQ(axes.PixelX(1), plot.right());
    EXPECT_NEAR(axes.PixelX(0.1), plot.center().x(), 1e-9);
    // Pixels grow downwards, so the smallest y lies at the bottom edge of the plot.
    EXPECT_DOUBLE_EQ(axes.PixelY(1e-6), plot.bottom());
    EXPECT_NEAR(axes.PixelY(1e-4), plot.center().y(), 1e-9);
}

TEST(SeriesPlotTest, RangesAreOfTheDrawablePoints)
{
    SeriesPlot plot;
    plot.curves.push_back({QStringLiteral("a"), Qt::black, Qt::SolidLine, false, {{0, 0}, {1, 3e-5}, {2, 0.004}}});
    // The point at x = 3 has no finite y and is left out, but the one at x = 4 still extends the x
    // range.
    plot.curves.push_back({QStringLiteral("b"), Qt::black, Qt::SolidLine, false, {{3, NAN}, {4, 0.001}}});
    // Linear: every finite point, y widened by 4 % of its span.
    EXPECT_EQ(PlotXRange(plot).min, 0);
    EXPECT_EQ(PlotXRange(plot).max, 4);
    // The finite values span 0 to 0.004, so the lower end moves down by 0.004 · 0.04 = 0.00016.
    EXPECT_DOUBLE_EQ(PlotYRange(plot).min, -0.004 * 0.04);
    // Logarithmic: the zero left out, whole decades around the rest.
    plot.yLog = true;
    // Zero has no logarithm, while any positive value can be placed, however small.
    EXPECT_FALSE(Drawable(plot, {0, 0}));
    EXPECT_TRUE(Drawable(plot, {0, 1e-300}));
    // The smallest positive value, 3e-5, goes down to 1e-5 and the largest, 0.004, goes up to
    // 1e-2.
    EXPECT_DOUBLE_EQ(PlotYRange(plot).min, 1e-5);
    EXPECT_DOUBLE_EQ(PlotYRange(plot).max, 1e-2);
    // A single decade's worth still spans one.
    SeriesPlot one;
    one.yLog = true;
    one.curves.push_back({QStringLiteral("c"), Qt::black, Qt::SolidLine, false, {{0, 0.001}}});
    // The only value is itself a power of ten, so rounding it down and up gives the same number.
    // The upper end is moved one decade on, which keeps the range from having zero width.
    EXPECT_DOUBLE_EQ(PlotYRange(one).min, 1e-3);
    EXPECT_DOUBLE_EQ(PlotYRange(one).max, 1e-2);
}

TEST(SeriesPlotTest, SvgHoldsTitlesLegendAndDecadesAndAnEmptyPlotItsNote)
{
    SeriesPlot plot;
    plot.xTitle = QStringLiteral("h");
    plot.yTitle = QStringLiteral("погрешность");
    plot.xLog = plot.yLog = true;
    plot.curves.push_back({QStringLiteral("max |e|"), Qt::red, Qt::SolidLine, true, {{0.1, 1e-3}, {0.05, 2.5e-4}}});
    const auto svg = [](const SeriesPlot& p) {
        return QString::fromUtf8(
            PictureBytes(PictureFormat::Svg, QSize(640, 400), 1,
                         [&](QPainter& painter, const QRect& area) { DrawSeriesPlot(painter, area, p, ','); }));
    };
    const QString drawn = svg(plot);
    for (const QString& text : {QStringLiteral(">h<"), QStringLiteral(">погрешность<"), QStringLiteral(">max |e|<"),
                                QStringLiteral(">10⁻³<"), QStringLiteral(">10⁻²<")})
        EXPECT_TRUE(drawn.contains(text)) << text.toStdString();

    SeriesPlot empty;
    empty.note = QStringLiteral("Точное решение не задано.");
    EXPECT_TRUE(svg(empty).contains(QStringLiteral(">Точное решение не задано.<")));
    EXPECT_FALSE(drawn.contains(QStringLiteral("не задано")));
}

// Builds a two-level study by hand, with the same numbers under any rule. Only the choice of
// reference differs: refining Δt alone is not measured against the exact solution.
StudyResult SmallStudy(Refinement rule)
{
    StudyResult study;
    study.plan = {3, rule, 0.5, 10};
    study.againstExact = rule != Refinement::DtOnly;
    // The inner braces begin with n, the number of layers, h and Δt, and both levels end at the
    // same time: 10 · 0.05 = 40 · 0.0125 = 0.5. The error falls from 0.004 to 0.001, a ratio of 4,
    // and halving h makes that order log₂ 4 = 2. The first level has nothing coarser to compare
    // with, so its ratio and order are empty.
    study.rows = {{1, {10, 10, 0.1, 0.05, 0.25}, 0.004, 0.003, {}, {}},
                  {2, {20, 40, 0.05, 0.0125, 0.25}, 0.001, 0.0007, 4, 2}};
    return study;
}

TEST(StudyPicturesTest, TheTableAndItsTextForTheClipboard)
{
    const TextTable table = StudyTable(SmallStudy(Refinement::KeepR), ',');
    EXPECT_EQ(table.titles.join(QLatin1Char('|')),
              QStringLiteral("Уровень|n|h|Δt|Слоёв|max |e||L2-норма e|Отношение|Порядок p по h"));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].join(QLatin1Char('|')), QStringLiteral("1|10|0,1|0,05|10|0,004|0,003||"));
    EXPECT_EQ(table.rows[1].join(QLatin1Char('|')), QStringLiteral("2|20|0,05|0,0125|40|0,001|0,0007|4|2"));
    const QStringList lines = TableText(table).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 4);  // the titles, two rows, the end
    EXPECT_EQ(lines[2], QStringLiteral("2\t20\t0,05\t0,0125\t40\t0,001\t0,0007\t4\t2"));

    EXPECT_TRUE(StudyNote(SmallStudy(Refinement::KeepR), ',').contains(QStringLiteral("точного решения U(x,t)")));
    const QString dt = StudyNote(SmallStudy(Refinement::DtOnly), ',');
    EXPECT_TRUE(dt.contains(QStringLiteral("оценка Ричардсона")));
    EXPECT_TRUE(dt.contains(QStringLiteral("порядок по Δt")));
    EXPECT_TRUE(dt.contains(QStringLiteral("T* = 0,5;")));
}

TEST(StudyPicturesTest, ThePlotIsLogLogWithSlopesThroughTheFirstLevel)
{
    const SeriesPlot byH = StudyPlot(SmallStudy(Refinement::KeepR));
    EXPECT_TRUE(byH.xLog && byH.yLog);
    EXPECT_EQ(byH.xTitle, QStringLiteral("h"));
    // Two measured curves, the maximum and the L2 errors, followed by two reference lines of slope
    // 1 and 2.
    ASSERT_EQ(byH.curves.size(), 4u);
    EXPECT_EQ(byH.curves[0].points, (std::vector<QPointF>{{0.1, 0.004}, {0.05, 0.001}}));
    EXPECT_EQ(byH.curves[1].points, (std::vector<QPointF>{{0.1, 0.003}, {0.05, 0.0007}}));
    for (int p : {1, 2}) {
        const PlotCurve& slope = byH.curves[static_cast<std::size_t>(p + 1)];
        EXPECT_EQ(slope.name, QStringLiteral("наклон %1").arg(p));
        EXPECT_DOUBLE_EQ(slope.points.front().y(), 0.004);
        // Both lines start at the first level's maximum error, 0.004 at h = 0.1. At half that h
        // the line of slope 1 is at 0.002 and the line of slope 2 at 0.001, where the measured
        // error also lies.
        EXPECT_DOUBLE_EQ(slope.points.back().y(), 0.004 * std::pow(0.5, p));
    }
    const SeriesPlot byDt = StudyPlot(SmallStudy(Refinement::DtOnly));
    EXPECT_EQ(byDt.xTitle, QStringLiteral("Δt"));
    // Under this rule the horizontal axis is Δt, so the last point stands at 0.0125 instead of h =
    // 0.05.
    EXPECT_DOUBLE_EQ(byDt.curves[0].points.back().x(), 0.0125);
}

// Each says what it was computed from; Richardson's columns are estimates, and say what they
// understate; the order's column says what it is the order in.
TEST(StudyPicturesTest, SayWhatTheyWereComputedFromAndWhatTheyMeasure)
{
    struct Case {
        Refinement rule;
        const char* maxTitle;
        const char* orderTitle;
        const char* inputs;
    };
    const Case cases[] = {
        {Refinement::KeepR, "max |e|", "Порядок p по h",
         "Вычислено для: σ = 0,5; правило «r постоянно»; T* = 0,5; K = 3; самая грубая сетка: n = 10, Δt = 0,05; "
         "погрешность — отклонение от точного решения U(x,t)."},
        {Refinement::DtWithH, "max |e|", "Порядок p (h и Δt вдвое)",
         "Вычислено для: σ = 0,5; правило «Δt ∝ h»; T* = 0,5; K = 3; самая грубая сетка: n = 10, Δt = 0,05; "
         "погрешность — отклонение от точного решения U(x,t)."},
        {Refinement::DtOnly, "оценка max |e|", "Порядок p по Δt",
         "Вычислено для: σ = 0,5; правило «только Δt»; T* = 0,5; K = 3; самая грубая сетка: n = 10, Δt = 0,05; "
         "погрешность — оценка Ричардсона по соседним уровням."},
    };
    for (const Case& c : cases) {
        StudyResult study = SmallStudy(c.rule);
        study.sigma = 0.5;
        const TextTable table = StudyTable(study, ',');
        EXPECT_EQ(table.titles[5], QString::fromUtf8(c.maxTitle));
        EXPECT_EQ(table.titles[8], QString::fromUtf8(c.orderTitle));
        EXPECT_EQ(StudyInputs(study, ','), QString::fromUtf8(c.inputs));
        EXPECT_TRUE(StudyNote(study, ',').startsWith(QString::fromUtf8(c.inputs)));
        const SeriesPlot plot = StudyPlot(study, ',');
        EXPECT_EQ(plot.title, QString::fromUtf8(c.inputs));
        EXPECT_EQ(plot.curves[0].name, QString::fromUtf8(c.maxTitle));
        EXPECT_EQ(StudyNote(study, ',').contains(QStringLiteral("1 − 2^(−p)")), c.rule == Refinement::DtOnly);
        EXPECT_TRUE(StudyNote(study, ',').contains(QStringLiteral("h/2 на концах")));
    }
}

// A logarithmic axis cannot show an error of 0: a study whose every level has it says so.
TEST(StudyPicturesTest, APlotOfErrorsAllZeroSaysSo)
{
    StudyResult zero = SmallStudy(Refinement::KeepR);
    for (StudyRow& row : zero.rows)
        row.errMax = row.errL2 = 0;
    const SeriesPlot plot = StudyPlot(zero, ',');
    EXPECT_EQ(plot.note,
              QStringLiteral("Погрешность каждого уровня равна 0: на логарифмической шкале её не нарисовать."));
    StudyResult none = SmallStudy(Refinement::KeepR);
    none.rows.clear();
    EXPECT_EQ(StudyPlot(none, ',').note, QStringLiteral("Нет уровней."));
    EXPECT_EQ(StudyPlot(SmallStudy(Refinement::KeepR), ',').note, QStringLiteral("Нет уровней."));
}

// Two layers of u = 1 + x on [0; 1], the second with U off by 0,5 at the middle node.
RunAnalysis TwoLayers(bool withExact)
{
    RunAnalysis analysis;
    // The observed point lies halfway between the nodes 0 and 0.5, so its value comes from between
    // them: u = 1.25. It is set before the first layer is recorded.
    analysis.SetPoint(0.25);
    const std::array<double, 3> x{0, 0.5, 1}, u{1, 1.5, 2};
    for (int k = 0; k < 2; ++k) {
        ExactLayer exact;
        // NaN marks that there is no exact value at the point, and it stays so when the layer is
        // recorded without a solution.
        exact.atPoint = NAN;
        if (withExact) {
            exact.u = {1, k == 0 ? 1.5 : 2.0, 2};
            exact.atPoint = 1.25;
        }
        analysis.Record(0.1 * k, x, u, 0.5, exact);
    }
    return analysis;
}

TEST(AnalysisViewsTest, ArePlotsOverTOfWhatWasHad)
{
    const RunAnalysis with = TwoLayers(true), without = TwoLayers(false);
    ViewOptions options;
    options.note = QStringLiteral("нет");
    EXPECT_EQ(ViewPlot(with, AnalysisView::Error, options).curves.size(), 2u);
    EXPECT_TRUE(ViewPlot(without, AnalysisView::Error, options).curves.empty());
    EXPECT_EQ(ViewPlot(without, AnalysisView::Error, options).note, QStringLiteral("нет"));
    EXPECT_EQ(ViewPlot(with, AnalysisView::Point, options).curves.size(), 2u);     // u and U at x₀
    EXPECT_EQ(ViewPlot(without, AnalysisView::Point, options).curves.size(), 1u);  // no U, no curve of it
    const SeriesPlot heat = ViewPlot(with, AnalysisView::Heat, options);
    EXPECT_EQ(heat.curves[0].points, (std::vector<QPointF>{{0, 1.5}, {0.1, 1.5}}));
    EXPECT_FALSE(heat.yLog);
    options.logError = true;
    EXPECT_TRUE(ViewPlot(with, AnalysisView::Error, options).yLog);
    EXPECT_FALSE(ViewPlot(with, AnalysisView::Point, options).yLog);
    EXPECT_EQ(ViewPlot(with, AnalysisView::Point, options).yTitle, QStringLiteral("u(x₀, t), x₀ = 0,25"));
    RunAnalysis near = TwoLayers(true);
    near.SetPoint(2.5e-5);
    EXPECT_EQ(ViewPlot(near, AnalysisView::Point, options).yTitle, QStringLiteral("u(x₀, t), x₀ = 2,5E-5"));
}

TEST(AnalysisViewsTest, CsvFollowsTheRulesOfTheLayerExport)
{
    // In the second layer only the middle node is off, by 0.5, so the L2 norm is √(0.5 · 0.5²) =
    // √0.125 ≈ 0.35355. With a decimal comma the columns are parted by semicolons.
    EXPECT_EQ(ViewCsv(TwoLayers(true), AnalysisView::Error, ','),
              "# Погрешность\nt;max |u − U|;L2-норма u − U\n0;0;0\n0,1;0,5;0,3535533905932738\n");
    // With a decimal point the columns are parted by commas. The column of U remains without an
    // exact solution, and its cells are empty, hence the comma at the end of each row.
    EXPECT_EQ(ViewCsv(TwoLayers(false), AnalysisView::Point, '.'),
              "# Точка наблюдения, x₀ = 0.25\nt,u(x₀, t),U(x₀, t)\n0,1.25,\n0.1,1.25,\n");
    EXPECT_EQ(ViewCsv(TwoLayers(false), AnalysisView::Heat, ','), "# Теплосодержание\nt;Q(t)\n0;1,5\n0,1;1,5\n");
}

// To three digits, in the one form of the figures the program adds.
TEST(AnalysisViewsTest, AnErrorIsWrittenToThreeDigits)
{
    const std::pair<double, const char*> cases[] = {
        {1.234e-4, "0,000123"}, {0.0123, "0,0123"},   {0.001, "0,001"},
        {0.0009996, "0,001"},   {9.99e-5, "9,99E-5"}, {12345, "1,23E4"},
        {1234, "1,23E3"},       {123, "123"},         {0, "0"},
        {-2.5e-7, "-2,5E-7"},   {5e-16, "5E-16"},     {HUGE_VAL, "∞"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(LayerErrorText({value, 4.2, 0}, ','),
                  QStringLiteral("max|u − U| = ") + QString::fromUtf8(text) + QStringLiteral(" при x = 4,2"))
            << value;
    EXPECT_EQ(LayerErrorText({1.234e-5, 1.0 / 3, 0}, '.'), QStringLiteral("max|u − U| = 1.23E-5 при x = 0.333333"));
}

}  // namespace
}  // namespace teplo
