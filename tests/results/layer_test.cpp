#include "results/layer.h"

#include "comma_locale.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "results/number_text.h"

#include <gtest/gtest.h>

#include <clocale>

#include <vector>

namespace teplo {
namespace {

using Indices = std::vector<std::size_t>;

TEST(EvenlyChosenTest, KnownChoices)
{
    // Choosing 11 of 12 leaves out index 5, as rounding k * 11 / 10 does: 4.4 gives 4 and 5.5
    // gives 6. A limit of one keeps the first index alone, and a limit of zero nothing.
    const struct {
        std::size_t count, most;
        Indices chosen;
    } cases[] = {
        {0, 11, {}},
        {5, 11, {0, 1, 2, 3, 4}},
        {51, 11, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}},
        {12, 11, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        {100, 2, {0, 99}},
        {100, 1, {0}},
        {100, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvenlyChosen(c.count, c.most), c.chosen) << c.count << " " << c.most;
}

TEST(EvenlyChosenTest, AscendingWithBothEndsAndGapsThatDifferByOneAtMost)
{
    // Both sizes start at 2, so there is at least one gap. Without one, least would stay at count
    // and greatest at 0, and their unsigned difference would wrap.
    for (std::size_t count = 2; count < 300; count += 7)
        for (std::size_t most = 2; most < 40; ++most) {
            const Indices chosen = EvenlyChosen(count, most);
            ASSERT_EQ(chosen.size(), std::min(count, most));
            EXPECT_EQ(chosen.front(), 0u);
            EXPECT_EQ(chosen.back(), count - 1);
            std::size_t least = count, greatest = 0;
            for (std::size_t k = 1; k < chosen.size(); ++k) {
                // Must hold before the gaps are taken, since the subtraction is unsigned.
                ASSERT_GT(chosen[k], chosen[k - 1]);
                least = std::min(least, chosen[k] - chosen[k - 1]);
                greatest = std::max(greatest, chosen[k] - chosen[k - 1]);
            }
            EXPECT_LE(greatest - least, 1u) << count << " " << most;
        }
}

TEST(CurrentLayerTest, NodesAtIhWithTheExperimentsValues)
{
    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);
    int code = 0;
    experiment.InitLayers(code);
    experiment.NextLayer(code);
    ASSERT_EQ(code, 0);
    // Fresh, and into layers of more and of fewer nodes than the experiment's.
    Layer longer{9, 9, std::vector<double>(80, 7.0), std::vector<double>(80, 7.0)};
    Layer shorter{9, 9, {1, 2}, {3, 4}};
    // The given layer is filled in place, so its 80 or 2 nodes must become 51 and its old time and
    // number 9 must go.
    CurrentLayer(experiment, 1, longer);
    CurrentLayer(experiment, 1, shorter);
    for (const Layer& layer : {CurrentLayer(experiment, 1), longer, shorter}) {
        EXPECT_EQ(layer.t, experiment.t());
        EXPECT_EQ(layer.number, 1);
        ASSERT_EQ(layer.x.size(), 51u);
        ASSERT_EQ(layer.u.size(), 51u);
        for (std::int32_t i = 0; i <= 50; ++i) {
            // Equality without a tolerance: x has to be the product i * h itself, as a running sum
            // of h would drift in the last digits.
            EXPECT_EQ(layer.x[i], i * experiment.h());
            EXPECT_EQ(layer.u[i], experiment.GetCur(i));
        }
    }
}

TEST(NumberTextTest, FixedForm)
{
    EXPECT_EQ(FixedForm(0.25, 2, ','), "0,25");
    EXPECT_EQ(FixedForm(-0.001, 2, ','), "0,00");  // no "-0,00"
    EXPECT_EQ(FixedForm(-0.5, 1, '.'), "-0.5");
    EXPECT_EQ(FixedForm(12, 0, ','), "12");
}

TEST(NumberTextTest, OursIsTheOnlySeparatorUnderACommaLocale)
{
    std::string texts[4];
    {
        const test::CommaNumericLocale comma;
        if (!comma.Built())
            GTEST_SKIP() << "localedef could not build ru_RU.UTF-8 (package locales)";
        ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
        texts[0] = FixedForm(0.25, 2, '.');
        texts[1] = FixedForm(-0.001, 2, '.');
        texts[2] = ExponentForm(600, 1, '.');
        texts[3] = ExponentForm(1.5e-5, 1, ',');
    }
    EXPECT_EQ(texts[0], "0.25");
    EXPECT_EQ(texts[1], "0.00");
    EXPECT_EQ(texts[2], "6.0E+02");
    EXPECT_EQ(texts[3], "1,5E-05");
}

}  // namespace
}  // namespace teplo
