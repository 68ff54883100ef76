// The stencil of a node: how its newest value was computed, with this layer's numbers.

#include "model_fixture.h"

#include "form/stencil.h"

#include <cmath>
#include <functional>

namespace teplo::testing {
namespace {

struct StencilCase {
    const char* name;
    std::function<void(TExperiment&)> setUp;
    int steps;
    std::int32_t node;
    std::vector<std::string> lines;  // each one of the explanation's lines
};

// L = 3, n = 3 (h = 1), Δt = 0,1, b = 1, u(x,0) = x², f = x + t: r = 0,1.
void ByHand(TExperiment& e)
{
    e.SetL(3);
    e.SetN(3);
    e.SetDt(0.1);
    e.SetB(1);
    ASSERT_EQ(e.SetFuncFi("x^2"), "");
    ASSERT_EQ(e.SetFuncF("x+t"), "");
}

class Stencil : public ModelTest {
protected:
    void ByHandProblem() { ByHand(model); }

    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = text.find('\n', from);
            lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        return lines;
    }
};

TEST_F(Stencil, EachKindOfNodeIsExplainedWithItsNumbers)
{
    const StencilCase cases[] = {
        {"initial layer",
         [](TExperiment&) {},
         0,
         2,
         {"Узел i = 2, x = 2 — слой 0, t = 0", "Начальный слой: u₂ = φ(2) = 4"}},
        {"explicit interior node",
         [](TExperiment&) {},
         1,
         1,
         {"Узел i = 1, x = 1 — слой 1, t = 0,1", "Схема явная (σ = 0):",
          "u′₁ = (u₁ + r·(u₀ − 2·u₁ + u₂) + Δt·f) / (1 + b·Δt)", "прошлый слой: u₀ = 0, u₁ = 1, u₂ = 4",
          "f = f(1; 0,1) = 1,1", "r = 0,1, Δt = 0,1, b = 1", "Результат: u′₁ = 1,19091"}},
        {"weighted interior node",
         [](TExperiment& e) { ASSERT_TRUE(e.SetSigma(0.5)); },
         1,
         2,
         {"Схема Кранка — Николсон (σ = 0,5), строка системы:",
          "−σr·u′₁ + (1 + b·Δt + 2σr)·u′₂ − σr·u′₃ = u₂ + (1 − σ)·r·(u₁ − 2·u₂ + u₃) + Δt·f",
          "прошлый слой: u₁ = 1, u₂ = 4, u₃ = 9", "r = 0,1, Δt = 0,1, b = 1, σ = 0,5"}},
        {"temperature at the right end",
         [](TExperiment& e) { ASSERT_EQ(e.SetFuncNu("2*t"), ""); },
         1,
         3,
         {"Правый конец, температура: u′₃ = ν(t)", "ν(0,1) = 0,2", "Результат: u′₃ = 0,2"}},
        {"explicit flux at the left end",
         [](TExperiment& e) {
             e.SetTypeLeft(kFluxGiven);
             e.SetK0(0.5);
             ASSERT_EQ(e.SetFuncQ0("1"), "");
         },
         1,
         0,
         {"Левый конец, тепловой поток:", "u′₀ = u′₁ + Q0(t)·h/k0"}},
        {"weighted exchange at the right end",
         [](TExperiment& e) {
             ASSERT_TRUE(e.SetSigma(1));
             e.SetTypeRight(kHeatExchange);
             e.SetHL(2);
         },
         2,
         3,
         {"Правый конец, теплообмен:", "строка системы: (hL·h + 1)·u′₃ − u′₂ = QL(t)·hL·h"}},
        {"one interval: the left end on the old node 1",
         [](TExperiment& e) {
             e.SetN(1);
             e.SetTypeLeft(kFluxGiven);
         },
         1,
         0,
         {"u′₀ = u₁ + Q0(t)·h/k0", "u₁ = 9 (прошлого слоя), Q0(0,1) = 0,6, h = 3, k0 = 0,6", "Результат: u′₀ = 12"}},
        {"an unknown kind",
         [](TExperiment& e) { e.SetTypeLeft(5); },
         1,
         0,
         {"Левый конец: вид условия 5 неизвестен, узел сохранил значение прошлого слоя", "Результат: u′₀ = 0"}},
    };
    for (const StencilCase& c : cases) {
        PlainParamTable table = NewTable();
        TExperiment e(table);
        ByHand(e);
        c.setUp(e);
        int code = 0;
        e.InitLayers(code);
        for (int k = 0; k < c.steps; ++k) {
            e.NextLayer(code);
            ASSERT_EQ(code, 0) << c.name;
        }
        const std::vector<std::string> lines = Lines(ExplainNode(e, c.node, c.steps));
        for (const std::string& line : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.name << ": no line «" << line << "» in\n"
                << ::testing::PrintToString(lines);
    }
}

// The residual of the row solved is the arithmetic's rounding, no more.
TEST_F(Stencil, TheWeightedRowsHaveTheirResidualsNearZero)
{
    ByHandProblem();
    ASSERT_TRUE(model.SetSigma(0.5));
    model.SetTypeRight(kFluxGiven);
    InitLayers();
    int code = 0;
    model.NextLayer(code);
    ASSERT_EQ(code, 0);
    for (std::int32_t node : {1, 2, 3}) {
        const std::vector<std::string> lines = Lines(ExplainNode(model, node, 1));
        const auto residual = std::find_if(lines.begin(), lines.end(),
                                           [](const std::string& l) { return l.starts_with("невязка строки: "); });
        ASSERT_NE(residual, lines.end()) << node;
        const std::optional<double> value = ReadReal(residual->substr(std::string("невязка строки: ").size()));
        ASSERT_TRUE(value) << *residual;
        EXPECT_LT(std::abs(*value), 1e-13) << node;
    }
}

// The numbers "= x" of a line, those that read as numbers: "u₉ = 799167, u₁₀ = -807359" gives two.
std::vector<std::string> Figures(const std::string& line)
{
    std::vector<std::string> figures;
    for (std::size_t at = line.find("= "); at != std::string::npos; at = line.find("= ", at + 2)) {
        const std::size_t from = at + 2, end = line.find(", ", from);
        const std::string text = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (ReadReal(text))
            figures.push_back(text);
    }
    return figures;
}

double Number(const std::string& text) { return ReadReal(text).value_or(std::nan("")); }

// Half a unit of the last digit a figure shows: "1118375,2" 0,05, "1,11838E6" 5, "1118380" 0,5.
double HalfLastUnit(const std::string& text)
{
    const std::size_t e = text.find('E');
    const std::string mantissa = text.substr(0, e);
    const std::size_t separator = mantissa.find(',');
    const int decimals = separator == std::string::npos ? 0 : static_cast<int>(mantissa.size() - separator - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// A saw-tooth grown by the explicit scheme at r = 0,6, L = 1, n = 20, to values near 10⁶: six
// digits of the operands do not give the result's six digits, and the stencil shows more.
TEST_F(Stencil, TheArithmeticShownGivesTheResultShown)
{
    struct HandCase {
        const char* name;
        std::function<void(TExperiment&)> setUp;
        std::int32_t node;
        const char* operandsLine;  // the start of the line with the end's operands; none inside
    };
    const HandCase cases[] = {
        {"interior node", [](TExperiment&) {}, 10, nullptr},
        {"interior node of the problem by hand", [](TExperiment& e) { ByHand(e); }, 1, nullptr},
        {"flux at the left end",
         [](TExperiment& e) {
             e.SetTypeLeft(kFluxGiven);
             e.SetK0(1);
             ASSERT_EQ(e.SetFuncQ0("0,3"), "");
         },
         0, "u′₁ = "},
        {"exchange at the right end",
         [](TExperiment& e) {
             e.SetTypeRight(kHeatExchange);
             e.SetHL(2);
             ASSERT_EQ(e.SetFuncQL("0,7"), "");
         },
         20, "u′₁₉ = "},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlainParamTable table = NewTable();
        TExperiment e(table);
        e.SetL(1);
        e.SetN(20);
        e.SetB(0);
        e.SetDt(0.0015);
        ASSERT_EQ(e.SetFuncF("0"), "");
        ASSERT_EQ(e.SetFuncMu("0"), "");
        ASSERT_EQ(e.SetFuncNu("0"), "");
        ASSERT_EQ(e.SetFuncFi("sin(3,14159265*x/l)"), "");
        c.setUp(e);
        const int layers = e.n() == 20 ? 155 : 1;
        int code = 0;
        e.InitLayers(code);
        for (int k = 0; k < layers; ++k) {
            e.NextLayer(code);
            ASSERT_EQ(code, 0);
        }
        const std::vector<std::string> lines = Lines(ExplainNode(e, c.node, layers));
        const auto line = [&](const std::string& start) {
            const auto found =
                std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
            return found == lines.end() ? std::vector<std::string>{} : Figures(*found);
        };
        const std::vector<std::string> result = line("Результат: ");
        ASSERT_EQ(result.size(), 1u) << ::testing::PrintToString(lines);
        long double byHand = 0;
        if (!c.operandsLine) {
            const std::vector<std::string> u = line("прошлый слой: "), f = line("f = "), coefficients = line("r = ");
            ASSERT_EQ(u.size(), 3u);
            ASSERT_EQ(f.size(), 1u);
            ASSERT_EQ(coefficients.size(), 3u);
            const long double r = Number(coefficients[0]), dt = Number(coefficients[1]), b = Number(coefficients[2]);
            byHand = (Number(u[1]) + r * (Number(u[0]) - 2 * Number(u[1]) + Number(u[2])) + dt * Number(f[0])) /
                     (1 + b * dt);
        } else {
            const std::vector<std::string> operands = line(c.operandsLine);
            ASSERT_EQ(operands.size(), 4u) << ::testing::PrintToString(lines);
            const long double inner = Number(operands[0]), q = Number(operands[1]), h = Number(operands[2]),
                              k = Number(operands[3]);
            byHand = c.node == 0 ? inner + q * h / k : (inner + q * k * h) / (k * h + 1);
        }
        EXPECT_LE(std::abs(static_cast<double>(byHand) - Number(result[0])), HalfLastUnit(result[0]))
            << static_cast<double>(byHand) << " by hand, shown " << result[0] << " in\n"
            << ::testing::PrintToString(lines);
        // The value itself within the digits shown.
        EXPECT_LE(std::abs(e.GetCur(c.node) - Number(result[0])), HalfLastUnit(result[0]));
    }
}

TEST_F(Stencil, AFunctionThatNoLongerEvaluatesIsSaidSo)
{
    ByHandProblem();
    Compile(&TExperiment::SetFuncF, "c*x");
    InitLayers();
    int code = 0;
    model.NextLayer(code);
    ASSERT_EQ(code, 0);
    InitParamTable(params);  // c lost from the table
    const std::vector<std::string> lines = Lines(ExplainNode(model, 1, 1));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "f = f(1; 0,1) = не вычисляется"), lines.end())
        << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace teplo::testing
