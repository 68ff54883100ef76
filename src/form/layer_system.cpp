#include "form/layer_system.h"

#include "engine/numbers.h"
#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"
#include "experiment/scheme.h"
#include "experiment/weighted_sweep.h"

#include <array>
#include <charconv>

namespace teplo {
namespace {

// A number to six significant digits in the real form with the separator.
std::string Short(double value, char separator)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 5);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return RealForm(rounded, separator);
}

// "u₁₂", "u′₁₂": a node's value on the previous or the new layer.
std::string U(std::size_t i, bool fresh)
{
    static const char* const kSubscripts[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string name = fresh ? "u′" : "u";
    for (char digit : std::to_string(i))
        name += kSubscripts[digit - '0'];
    return name;
}

std::vector<double> Values(const TExperiment& e, double (TExperiment::*value)(std::int32_t) const)
{
    std::vector<double> values;
    for (std::int32_t i = 0; i <= e.n(); ++i)
        values.push_back((e.*value)(i));
    return values;
}

// An end's row at time t: its kind's, or one that keeps its previous value.
EndRow EndRowOf(TExperiment& e, const EndNode& end, double t, double previous)
{
    int code = 0;
    return end.kind ? EndRowAt(e, end, t, code) : KeptRow(previous);
}

// The rows the sweep solves for σ > 0.
void WeightedRows(TExperiment& e, LayerSystem& system, const std::vector<double>& prev)
{
    const std::size_t n = prev.size() - 1;
    const WeightedCoefficients k = MakeWeightedCoefficients(e.aa(), e.h(), e.dt(), e.b(), e.sigma());
    int code = 0;
    for (std::size_t i = 1; i < n; ++i) {
        SystemRow& row = system.rows[i];
        row.lower = row.upper = k.offDiagonal;
        row.diag = k.diagonal;
        row.rhs = InteriorRhs(prev, i, e.CalcF(static_cast<double>(i) * e.h(), system.t, code), k);
    }
    const EndRow left = EndRowOf(e, LeftEnd(e), system.t, prev[0]);
    const EndRow right = EndRowOf(e, RightEnd(e), system.t, prev[n]);
    system.rows[0].diag = left.diagonal, system.rows[0].upper = left.offDiagonal, system.rows[0].rhs = left.value;
    system.rows[n].diag = right.diagonal, system.rows[n].lower = right.offDiagonal, system.rows[n].rhs = right.value;
}

// σ = 0: each node's value by its formula from what it reads, the ends from their inner
// neighbours on the new layer (with one interval the left end from node 1 of the previous one).
void ExplicitRows(TExperiment& e, LayerSystem& system, const std::vector<double>& prev, const std::vector<double>& cur)
{
    const std::size_t n = prev.size() - 1;
    const InteriorCoefficients k = MakeInteriorCoefficients(e.aa(), e.h(), e.dt(), e.b());
    const std::array<std::string, 3> names = {"uᵢ₋₁", "uᵢ", "uᵢ₊₁"};
    int code = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const double f = e.CalcF(static_cast<double>(i) * e.h(), system.t, code);
        const double a = prev[i + 1] - 2 * prev[i];
        system.rows[i].rhs = (prev[i] / k.dt + ((prev[i - 1] + a) * k.diffusion + f)) / k.denominator;
        system.formulas[i] = e.Scheme().InteriorFormula({U(i - 1, false), U(i, false), U(i + 1, false)},
                                                        {U(i - 1, true), U(i, true), U(i + 1, true)});
    }
    for (const bool left : {true, false}) {
        const EndNode end = left ? LeftEnd(e) : RightEnd(e);
        const std::size_t node = left ? 0 : n;
        const bool innerFresh = !(left && n == 1);
        const double inner = innerFresh ? cur[end.inner] : prev[end.inner];
        system.rows[node].rhs = end.kind ? SolveForEnd(EndRowOf(e, end, system.t, prev[node]), inner) : prev[node];
        if (!end.kind) {
            system.formulas[node] = U(node, true) + " = " + U(node, false) + " (вид условия неизвестен)";
            continue;
        }
        const EndNames endNames{U(node, true),      U(end.inner, innerFresh), left ? "μ" : "ν",
                                left ? "Q0" : "QL", left ? "k0" : "kL",       left ? "h0" : "hL"};
        system.formulas[node] = end.kind->formula(endNames, false);
    }
}

// The textbook's sweep over the rows: α and β forward, then each row's residual for the layer.
void Sweep(LayerSystem& system)
{
    std::vector<SystemRow>& rows = system.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SystemRow& row = rows[i];
        const double alphaBefore = i > 0 ? rows[i - 1].alpha : 0;
        const double betaBefore = i > 0 ? rows[i - 1].beta : 0;
        const double pivot = row.diag + row.lower * alphaBefore;
        row.alpha = row.upper == 0 ? 0 : -row.upper / pivot;  // never "-0" in the last row
        row.beta = (row.rhs - row.lower * betaBefore) / pivot;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double before = i > 0 ? rows[i - 1].u : 0;
        const double after = i + 1 < rows.size() ? rows[i + 1].u : 0;
        rows[i].residual = rows[i].lower * before + rows[i].diag * rows[i].u + rows[i].upper * after - rows[i].rhs;
    }
}

}  // namespace

LayerSystem SystemOfLayer(TExperiment& experiment, std::int64_t layer)
{
    LayerSystem system;
    system.layer = layer;
    system.t = experiment.t();
    system.solved = experiment.Scheme().SolvesSystem();
    const std::vector<double> prev = Values(experiment, &TExperiment::GetPrev);
    const std::vector<double> cur = Values(experiment, &TExperiment::GetCur);
    system.rows.resize(prev.size());
    for (std::size_t i = 0; i < cur.size(); ++i)
        system.rows[i].u = cur[i];
    if (system.solved) {
        WeightedRows(experiment, system, prev);
    } else {
        system.formulas.resize(prev.size());
        ExplicitRows(experiment, system, prev, cur);
    }
    Sweep(system);
    return system;
}

std::string SystemCsv(const LayerSystem& system)
{
    std::string csv = "i,lower,diag,upper,rhs,alpha,beta,u,residual\n";
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        const SystemRow& row = system.rows[i];
        csv += std::to_string(i);
        for (double v : {row.lower, row.diag, row.upper, row.rhs, row.alpha, row.beta, row.u, row.residual})
            csv += "," + ShortestForm(v, '.');
        csv += '\n';
    }
    return csv;
}

SystemTable SystemTableOf(const LayerSystem& system, const TExperiment& experiment, char separator)
{
    SystemTable table;
    const std::string scheme = experiment.Scheme().Name();
    table.heading = "Слой " + std::to_string(system.layer) + ", t = " + Short(system.t, separator) + ", схема " +
                    scheme + ", n = " + std::to_string(experiment.n()) + ".\n";
    const auto number = [separator](double v) { return Short(v, separator); };
    if (system.solved) {
        table.heading +=
            "Строка узла i: (нижний)·u′ᵢ₋₁ + (диагональ)·u′ᵢ + (верхний)·u′ᵢ₊₁ = (правая часть); внутренние строки — "
            "−σa²/h²·u′ᵢ₋₁ + (1/Δt + b + 2σa²/h²)·u′ᵢ − σa²/h²·u′ᵢ₊₁ = uᵢ/Δt + (1 − σ)a²/h²·(uᵢ₋₁ − 2uᵢ + uᵢ₊₁) + f, "
            "строки концов — их граничные условия.\n"
            "Прогонка: прямой ход u′ᵢ = αᵢ·u′ᵢ₊₁ + βᵢ, αᵢ = −(верхний)/((диагональ) + (нижний)·αᵢ₋₁), "
            "βᵢ = ((правая часть) − (нижний)·βᵢ₋₁)/((диагональ) + (нижний)·αᵢ₋₁); обратный ход u′ₙ = βₙ, затем "
            "u′ᵢ = αᵢ·u′ᵢ₊₁ + βᵢ; невязка — левая часть строки минус правая на слое u′.";
        table.titles = {"i", "нижний", "диагональ", "верхний", "правая часть", "αᵢ", "βᵢ", "u′ᵢ", "невязка"};
        for (std::size_t i = 0; i < system.rows.size(); ++i) {
            const SystemRow& r = system.rows[i];
            table.rows.push_back({std::to_string(i), number(r.lower), number(r.diag), number(r.upper), number(r.rhs),
                                  number(r.alpha), number(r.beta), number(r.u), number(r.residual)});
        }
        return table;
    }
    table.heading += "Явная схема системы не решает: каждый узел нового слоя вычисляется по своей формуле "
                     "(r = " +
                     number(experiment.GetR()) + ", Δt = " + number(experiment.dt()) +
                     ", b = " + number(experiment.b()) + ", h = " + number(experiment.h()) +
                     "); «по формуле» — её значение, невязка — u′ᵢ минус оно.";
    table.titles = {"i", "формула узла", "по формуле", "u′ᵢ", "невязка"};
    for (std::size_t i = 0; i < system.rows.size(); ++i) {
        const SystemRow& r = system.rows[i];
        table.rows.push_back({std::to_string(i), system.formulas[i], number(r.rhs), number(r.u), number(r.residual)});
    }
    return table;
}

std::string SystemText(const SystemTable& table)
{
    std::string text = table.heading + "\n";
    const auto line = [&text](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            text += (c == 0 ? "" : "\t") + cells[c];
        text += '\n';
    };
    line(table.titles);
    for (const std::vector<std::string>& row : table.rows)
        line(row);
    return text;
}

}  // namespace teplo
