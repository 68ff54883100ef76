// U beside a layer: its values at the nodes and at a point, or why they cannot be had.

#include "analysis/exact_layer.h"

#include "engine/numbers.h"
#include "experiment/experiment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace teplo {
namespace {

// Nodes lie at 0, 0.25, 0.5, 0.75 and 1. The separator is global and set for each test, as the
// formulas here are written with a decimal comma.
class ExactLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(',');
        InitParamTable(params);
        experiment.SetL(1);
        experiment.SetN(4);
    }

    // Must stay declared before the experiment, which is constructed from it.
    PlainParamTable params;
    TExperiment experiment{params};
};

TEST_F(ExactLayerTest, IsAtTheNodesAndThePointAtTheLayersTime)
{
    // No U entered is not an error: nothing is had, yet the failure stays empty.
    EXPECT_FALSE(EvaluateExact(experiment, 0).Had());
    EXPECT_EQ(EvaluateExact(experiment, 0).failure, "");

    ASSERT_EQ(experiment.SetFuncU("x*t+c"), "");
    params.SetCell(1, 1, "1");
    // U = 2x + 1 at t = 2, so the point 0.3 gives 1.6. The value of c, set after the formula, is
    // read on evaluation.
    const ExactLayer exact = EvaluateExact(experiment, 2, 0.3);
    ASSERT_TRUE(exact.Had());
    EXPECT_EQ(exact.u, (std::vector<double>{1, 1.5, 2, 2.5, 3}));
    EXPECT_DOUBLE_EQ(exact.atPoint, 1.6);
    EXPECT_TRUE(std::isnan(EvaluateExact(experiment, 2).atPoint));
}

// A code at some nodes leaves only them without a value; at every node, or a failure raised,
// leaves none. Either is said.
TEST_F(ExactLayerTest, ThatCannotBeHadSaysWhyAndWhereItCanIsKept)
{
    constexpr int kNone = -1;  // every node without a value
    struct Case {
        const char* text;
        const char* value;
        const char* failure;
        int without;  // the one node of the five without a value
    };
    const Case cases[] = {
        {"1/(x-0,5)", "0", "U не вычисляется: Ошибка: деление на ноль!", 2},
        {"sin(x)/x", "0", "U не вычисляется: Ошибка: деление на ноль!", 0},
        {"ln(t-1)", "0", "U не вычисляется: Неверный аргумент функции!", kNone},
        {"c*x", "abc", "U не вычисляется: \"abc\" не является допустимым числом.", kNone},
    };
    for (const Case& c : cases) {
        experiment.SetFuncU(c.text);
        params.SetCell(1, 1, c.value);
        const ExactLayer exact = EvaluateExact(experiment, 0.5);
        EXPECT_EQ(exact.failure, c.failure) << c.text;
        EXPECT_EQ(exact.Had(), c.without != kNone) << c.text;
        if (c.without == kNone)
            continue;
        EXPECT_EQ(exact.missing, 1u) << c.text;
        ASSERT_EQ(exact.u.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(std::isnan(exact.u[static_cast<std::size_t>(i)]), i == c.without) << c.text << ", node " << i;
    }
    // At the point only: the nodes are had.
    experiment.SetFuncU("1/(x-0,3)");
    const ExactLayer point = EvaluateExact(experiment, 0, 0.3);
    EXPECT_EQ(point.failure, "U не вычисляется: Ошибка: деление на ноль!");
    EXPECT_TRUE(point.Had());
    EXPECT_TRUE(std::isnan(point.atPoint));
    experiment.ClearExact();
    EXPECT_FALSE(experiment.HasExact());
    EXPECT_EQ(EvaluateExact(experiment, 0, 0.3).failure, "");
}

}  // namespace
}  // namespace teplo
