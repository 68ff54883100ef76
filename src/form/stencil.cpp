#include "form/stencil.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"
#include "form/validation.h"

#include <array>
#include <cmath>
#include <exception>
#include <optional>

namespace teplo {
namespace {

constexpr int kDigits = 6;
constexpr int kLayerDigits = 15;  // of the Real form, in which the layer is written out

std::string Short(double value, int digits = kDigits) { return FigureText(value, DecimalSeparator(), digits); }

// The fewest digits, from six up to the layer's own fifteen, with which the arithmetic of the
// operands as shown gives the result as shown. `formula` computes from a function that gives
// each operand as shown.
template <class Formula>
int HandDigits(double result, Formula&& formula)
{
    if (!std::isfinite(result))
        return kDigits;
    for (int digits = kDigits; digits < kLayerDigits; ++digits) {
        const auto shown = [digits](double value) { return static_cast<long double>(RoundedToDigits(value, digits)); };
        if (RoundedToDigits(static_cast<double>(formula(shown)), digits) == RoundedToDigits(result, digits))
            return digits;
    }
    return kLayerDigits;
}

// "u₁₂", "u′₁₂": a node's value on the previous or the new layer.
std::string U(std::int32_t i, bool fresh = false)
{
    static const char* const kSubscripts[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string name = fresh ? "u′" : "u";
    for (char digit : std::to_string(i))
        name += kSubscripts[digit - '0'];
    return name;
}

// A function evaluated again: its value, or why there is none.
struct Evaluated {
    std::optional<double> value;
    std::optional<std::string> message;  // of a code

    std::string Text(int digits = kDigits) const
    {
        if (!value)
            return "не вычисляется";
        return Short(*value, digits) + (message ? " (" + *message + ")" : "");
    }
};

template <class Calc>
Evaluated Evaluate(Calc&& calc)
{
    try {
        int code = 0;
        const double value = calc(code);
        return {value, CodeMessage(code)};
    } catch (const std::exception&) {
        return {std::nullopt, std::nullopt};
    }
}

class Explanation {
public:
    Explanation(TExperiment& e, std::int32_t node, std::int64_t layer) : e_(e), i_(node), layer_(layer) {}

    std::string Lines()
    {
        Line("Узел i = " + std::to_string(i_) + ", x = " + Short(i_ * e_.h()) + " — слой " + std::to_string(layer_) +
             ", t = " + Short(e_.t()));
        if (layer_ == 0)
            Line("Начальный слой: " + U(i_) + " = φ(" + Short(i_ * e_.h()) + ") = " + Short(e_.GetCur(i_)));
        else if (i_ == 0 || i_ == e_.n())
            End(i_ == 0);
        else
            Interior();
        return text_;
    }

private:
    // The scheme that computed the layer; one that solves a system shows its rows.
    const DifferenceScheme& Scheme() const { return e_.Scheme(); }
    bool Weighted() const { return Scheme().SolvesSystem(); }

    void Line(const std::string& line) { text_ += line + "\n"; }

    // An operand or the result, with the digits that let the arithmetic be checked by hand.
    std::string Shown(double value) const { return Short(value, digits_); }

    void Result(double value) { Line("Результат: " + U(i_, true) + " = " + Shown(value)); }

    void Interior()
    {
        const double t = e_.t();
        const Evaluated f = Evaluate([&](int& code) { return e_.CalcF(i_ * e_.h(), t, code); });
        if (!Weighted() && f.value)
            digits_ = HandDigits(e_.GetCur(i_), [&](auto shown) {
                const long double r = shown(e_.GetR()), dt = shown(e_.dt());
                return (shown(e_.GetPrev(i_)) +
                        r * (shown(e_.GetPrev(i_ - 1)) - 2 * shown(e_.GetPrev(i_)) + shown(e_.GetPrev(i_ + 1))) +
                        dt * shown(*f.value)) /
                       (1 + shown(e_.b()) * dt);
            });
        Line("Схема " + Scheme().Name() + (Weighted() ? ", строка системы:" : ":"));
        Line(Scheme().InteriorFormula({U(i_ - 1), U(i_), U(i_ + 1)}, {U(i_ - 1, true), U(i_, true), U(i_ + 1, true)}));
        Line("прошлый слой: " + U(i_ - 1) + " = " + Shown(e_.GetPrev(i_ - 1)) + ", " + U(i_) + " = " +
             Shown(e_.GetPrev(i_)) + ", " + U(i_ + 1) + " = " + Shown(e_.GetPrev(i_ + 1)));
        if (Weighted())
            Line("новый слой: " + U(i_ - 1, true) + " = " + Shown(e_.GetCur(i_ - 1)) + ", " + U(i_ + 1, true) + " = " +
                 Shown(e_.GetCur(i_ + 1)));
        Line("f = f(" + Short(i_ * e_.h()) + "; " + Short(t) + ") = " + f.Text(digits_));
        Line("r = " + Shown(e_.GetR()) + ", Δt = " + Shown(e_.dt()) + ", b = " + Shown(e_.b()) +
             (Weighted() ? ", σ = " + Shown(Scheme().Weight()) : ""));
        Result(e_.GetCur(i_));
        if (!Weighted())
            return;
        try {
            Residual(f.value ? Scheme().InteriorResidual(e_, Around(&TExperiment::GetPrev),
                                                         Around(&TExperiment::GetCur), *f.value)
                             : std::nullopt);
        } catch (const std::exception&) {
            Residual(std::nullopt);
        }
    }

    // The node and its two neighbours on a layer.
    std::array<double, 3> Around(double (TExperiment::*value)(std::int32_t) const) const
    {
        return {(e_.*value)(i_ - 1), (e_.*value)(i_), (e_.*value)(i_ + 1)};
    }

    void Residual(std::optional<double> residual)
    {
        Line("невязка строки: " + (residual ? Short(*residual) : std::string("не вычисляется")));
    }

    void End(bool left)
    {
        const int type = left ? e_.typeLeft() : e_.typeRight();
        const std::string side = left ? "Левый конец" : "Правый конец";
        const double u = e_.GetCur(i_);
        const BoundaryKindTraits* kind = FindBoundaryKind(type);
        if (!kind) {
            Line(side + ": вид условия " + std::to_string(type) + " неизвестен, узел сохранил значение прошлого слоя");
            Result(u);
            return;
        }
        const double t = e_.t();
        // With one interval the explicit scheme's left end leans on node 1 of the previous layer,
        // the right one on the new left end, as it computes them one after the other.
        const std::int32_t inner = left ? 1 : e_.n() - 1;
        const bool innerFresh = !(left && e_.n() == 1 && !Weighted());
        const EndNames names{U(i_, true),        U(inner, innerFresh), left ? "μ" : "ν",
                             left ? "Q0" : "QL", left ? "k0" : "kL",   left ? "h0" : "hL"};
        const double innerValue = innerFresh ? e_.GetCur(inner) : e_.GetPrev(inner);
        const bool temperature = kind->function == EndFunction::Temperature;
        const Evaluated value = Evaluate([&](int& code) {
            if (temperature)
                return left ? e_.CalcMu(t, code) : e_.CalcNu(t, code);
            return left ? e_.CalcQ0(t, code) : e_.CalcQL(t, code);
        });
        const std::string function = temperature ? names.given : names.q;
        if (kind->coefficient == EndCoefficient::None) {
            // The function alone gives the end.
            Line(side + ", " + kind->said + ": " + kind->formula(names, Weighted()));
            Line(function + "(" + Short(t) + ") = " + value.Text());
            Result(u);
            return;
        }
        const bool conductivity = kind->coefficient == EndCoefficient::Conductivity;
        const double coefficient = conductivity ? (left ? e_.k0() : e_.kL()) : (left ? e_.h0() : e_.hL());
        if (!Weighted() && value.value) {
            try {
                digits_ = HandDigits(u, [&](auto shown) {
                    // The end's row solved for the end, on the operands as shown.
                    const EndRow row =
                        kind->row(static_cast<double>(shown(*value.value)), static_cast<double>(shown(e_.h())),
                                  static_cast<double>(shown(coefficient)));
                    return (row.value - row.offDiagonal * shown(innerValue)) / row.diagonal;
                });
            } catch (const std::exception&) {
                // A row that fails on the shown operands: the layer's own digits.
                digits_ = kLayerDigits;
            }
        }
        Line(side + ", " + kind->said + ":");
        Line(Weighted() ? "строка системы: " + kind->formula(names, true) : kind->formula(names, false));
        Line(names.inner + " = " + Shown(innerValue) + (innerFresh ? "" : " (прошлого слоя)") + ", " + function + "(" +
             Short(t) + ") = " + value.Text(digits_) + ", h = " + Shown(e_.h()) + ", " +
             (conductivity ? names.k : names.hc) + " = " + Shown(coefficient));
        Result(u);
        if (Weighted())
            EndRowResidual(*kind, value.value, coefficient, u, innerValue);
    }

    void EndRowResidual(const BoundaryKindTraits& kind, std::optional<double> q, double coefficient, double u,
                        double inner)
    {
        try {
            if (!q)
                return Residual(std::nullopt);
            Residual(EndResidual(kind.row(*q, e_.h(), coefficient), u, inner));
        } catch (const std::exception&) {
            Residual(std::nullopt);
        }
    }

    TExperiment& e_;
    std::int32_t i_;
    std::int64_t layer_;
    std::string text_;
    int digits_ = kDigits;
};

}  // namespace

std::string ExplainNode(TExperiment& experiment, std::int32_t node, std::int64_t layer)
{
    return Explanation(experiment, node, layer).Lines();
}

}  // namespace teplo
