#include "form/stencil.h"

#include "engine/numbers.h"
#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"
#include "form/validation.h"

#include <array>
#include <charconv>
#include <exception>
#include <optional>

namespace teplo {
namespace {

constexpr int kDigits = 6;

// A number to six significant digits in the real form: enough to follow the arithmetic.
std::string Short(double value)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, kDigits - 1);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return RealForm(rounded);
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
    std::string text;
};

template <class Calc>
Evaluated Evaluate(Calc&& calc)
{
    try {
        int code = 0;
        const double value = calc(code);
        std::string text = Short(value);
        if (const std::optional<std::string> message = CodeMessage(code))
            text += " (" + *message + ")";
        return {value, text};
    } catch (const std::exception&) {
        return {std::nullopt, "не вычисляется"};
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

    void Result(double value) { Line("Результат: " + U(i_, true) + " = " + Short(value)); }

    void Interior()
    {
        const double t = e_.t();
        const Evaluated f = Evaluate([&](int& code) { return e_.CalcF(i_ * e_.h(), t, code); });
        Line("Схема " + Scheme().Name() + (Weighted() ? ", строка системы:" : ":"));
        Line(Scheme().InteriorFormula({U(i_ - 1), U(i_), U(i_ + 1)}, {U(i_ - 1, true), U(i_, true), U(i_ + 1, true)}));
        Line("прошлый слой: " + U(i_ - 1) + " = " + Short(e_.GetPrev(i_ - 1)) + ", " + U(i_) + " = " +
             Short(e_.GetPrev(i_)) + ", " + U(i_ + 1) + " = " + Short(e_.GetPrev(i_ + 1)));
        if (Weighted())
            Line("новый слой: " + U(i_ - 1, true) + " = " + Short(e_.GetCur(i_ - 1)) + ", " + U(i_ + 1, true) +
                 " = " + Short(e_.GetCur(i_ + 1)));
        Line("f = f(" + Short(i_ * e_.h()) + "; " + Short(t) + ") = " + f.text);
        Line("r = " + Short(e_.GetR()) + ", Δt = " + Short(e_.dt()) + ", b = " + Short(e_.b()) +
             (Weighted() ? ", σ = " + Short(Scheme().Weight()) : ""));
        Result(e_.GetCur(i_));
        if (!Weighted())
            return;
        try {
            Residual(f.value ? Scheme().InteriorResidual(e_, Around(&TExperiment::GetPrev), Around(&TExperiment::GetCur),
                                                         *f.value)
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
        const EndNames names{U(i_, true), U(inner, innerFresh), left ? "μ" : "ν", left ? "Q0" : "QL",
                             left ? "k0" : "kL", left ? "h0" : "hL"};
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
            Line(function + "(" + Short(t) + ") = " + value.text);
            Result(u);
            return;
        }
        const bool conductivity = kind->coefficient == EndCoefficient::Conductivity;
        const double coefficient = conductivity ? (left ? e_.k0() : e_.kL()) : (left ? e_.h0() : e_.hL());
        Line(side + ", " + kind->said + ":");
        Line(Weighted() ? "строка системы: " + kind->formula(names, true) : kind->formula(names, false));
        Line(names.inner + " = " + Short(innerValue) + (innerFresh ? "" : " (прошлого слоя)") + ", " + function + "(" +
             Short(t) + ") = " + value.text + ", h = " + Short(e_.h()) + ", " + (conductivity ? names.k : names.hc) +
             " = " + Short(coefficient));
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
};

}  // namespace

std::string ExplainNode(TExperiment& experiment, std::int32_t node, std::int64_t layer)
{
    return Explanation(experiment, node, layer).Lines();
}

}  // namespace teplo
