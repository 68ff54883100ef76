#include "experiment/boundary_kinds.h"

#include "experiment/difference_scheme.h"

namespace teplo {

EndRow TemperatureRow(double given) { return {1, 0, given}; }

EndRow FluxRow(double q, double h, double k) { return {1, -1, Quotient(Finite(q * h), k)}; }

EndRow ExchangeRow(double q, double hc, double h)
{
    const double hh = Finite(hc * h);
    return {Finite(hh + 1), -1, Finite(q * hh)};
}

EndRow KeptRow(double previous) { return {1, 0, previous}; }

double EndResidual(const EndRow& row, double end, double inner)
{
    return row.diagonal * end + row.offDiagonal * inner - row.value;
}

namespace {

const BoundaryKindTraits kKinds[] = {
    {kTemperatureGiven,
     "Температура",
     "температура",
     EndFunction::Temperature,
     EndCoefficient::None,
     [](double given, double, double) { return TemperatureRow(given); },
     [](const EndNames& u, bool) { return u.end + " = " + u.given + "(t)"; },
     {{{"Image20", "<i>U</i>(0,<i>t</i>) = <i>&mu;</i>(<i>t</i>)"},
       {"Image33", "<i>U</i>(<i>L</i>,<i>t</i>) = <i>&nu;</i>(<i>t</i>)"}}}},
    {kFluxGiven,
     "Тепловой поток",
     "тепловой поток",
     EndFunction::Medium,
     EndCoefficient::Conductivity,
     [](double q, double h, double k) { return FluxRow(q, h, k); },
     [](const EndNames& u, bool row) {
         return row ? u.end + " − " + u.inner + " = " + u.q + "(t)·h/" + u.k
                    : u.end + " = " + u.inner + " + " + u.q + "(t)·h/" + u.k;
     },
     {{{"Image19", "<i>U<sub>x</sub></i>(0,<i>t</i>) = &minus;<i>Q</i><sub>0</sub>(<i>t</i>)/<i>k</i><sub>0</sub>"},
       {"Image32", "<i>U<sub>x</sub></i>(<i>L</i>,<i>t</i>) = <i>Q<sub>L</sub></i>(<i>t</i>)/<i>k<sub>L</sub></i>"}}}},
    {kHeatExchange,
     "Теплообмен",
     "теплообмен",
     EndFunction::Medium,
     EndCoefficient::Exchange,
     [](double q, double h, double hc) { return ExchangeRow(q, hc, h); },
     [](const EndNames& u, bool row) {
         return row ? "(" + u.hc + "·h + 1)·" + u.end + " − " + u.inner + " = " + u.q + "(t)·" + u.hc + "·h"
                    : u.end + " = (" + u.inner + " + " + u.q + "(t)·" + u.hc + "·h) / (" + u.hc + "·h + 1)";
     },
     {{{"Image21", "<i>U<sub>x</sub></i>(0,<i>t</i>) = <i>h</i><sub>0</sub>&middot;[<i>U</i>(0,<i>t</i>) &minus; "
                   "<i>Q</i><sub>0</sub>(<i>t</i>)]"},
       {"Image34",
        "<i>U<sub>x</sub></i>(<i>L</i>,<i>t</i>) = &minus;<i>h<sub>L</sub></i>&middot;[<i>U</i>(<i>L</i>,<i>t</i>) "
        "&minus; <i>Q<sub>L</sub></i>(<i>t</i>)]"}}}},
};

}  // namespace

std::span<const BoundaryKindTraits> BoundaryKinds() { return kKinds; }

const BoundaryKindTraits* FindBoundaryKind(int kind)
{
    return kind >= 0 && static_cast<std::size_t>(kind) < std::size(kKinds) ? &kKinds[kind] : nullptr;
}

std::string BoundaryKindValues()
{
    std::string values;
    const std::size_t count = std::size(kKinds);
    for (std::size_t k = 0; k < count; ++k)
        values += (k == 0 ? "" : k + 1 == count ? " или " : ", ") + std::to_string(k);
    return values;
}

}  // namespace teplo
