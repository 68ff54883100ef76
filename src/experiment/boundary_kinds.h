#pragma once
// The kinds of boundary condition, the same at both ends, in one table: what each is called,
// which function and coefficient of its end it reads, its row of the new layer (the weighted
// scheme solves the rows with the interior, the explicit one solves each for its end node), its
// formula picture and how the stencil writes it.

#include "experiment/difference_scheme.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace teplo {

// The model keeps a kind as an unsigned 8-bit value; one no kind has leaves its end as it was.
enum BoundaryKind : std::uint8_t {
    kTemperatureGiven = 0,
    kFluxGiven = 1,
    kHeatExchange = 2,
};

// The function an end of a kind reads: its given temperature (mu, nu) or its flux or medium
// temperature (Q0, QL).
enum class EndFunction : std::uint8_t { Temperature, Medium };
// The coefficient it reads: none, the conductivity (k0, kL) or the heat exchange (h0, hL).
enum class EndCoefficient : std::uint8_t { None, Conductivity, Exchange };

// The row of an end of the new layer: diagonal*u'_end + offDiagonal*u'_inner = value.
struct EndRow {
    double diagonal;
    double offDiagonal;
    double value;
};

EndRow TemperatureRow(double given);
EndRow FluxRow(double q, double h, double k);       // u' - u'_inner = q*h/k
EndRow ExchangeRow(double q, double hc, double h);  // (hc*h + 1)*u' - u'_inner = q*hc*h
// The row of an end of no known kind: it keeps its previous value.
EndRow KeptRow(double previous);
// The end's value the row gives once its inner neighbour is known, as the explicit scheme takes
// it: a row without the inner node gives its value as it came, the end needing no check of its
// own; ArithmeticError for one that is not finite.
inline double SolveForEnd(const EndRow& row, double inner)
{
    if (row.offDiagonal == 0)
        return row.diagonal == 1 ? row.value : row.value / row.diagonal;
    return Finite((row.value - row.offDiagonal * inner) / row.diagonal);
}
// The left side less the right one.
double EndResidual(const EndRow& row, double end, double inner);

// The names an end's formula is written with.
struct EndNames {
    std::string end;    // "u′₀"
    std::string inner;  // "u′₁", or "u₁" of the previous layer
    std::string given;  // "μ"
    std::string q;      // "Q0"
    std::string k;      // "k0"
    std::string hc;     // "h0"
};

// A formula picture of the experiment window: its objectName and rich text.
struct FormulaPicture {
    const char* objectName;
    const char* html;
};

struct BoundaryKindTraits {
    BoundaryKind kind;
    const char* name;  // the item of ComboBoxLeft and ComboBoxRight
    const char* said;  // as the stencil says it
    EndFunction function;
    EndCoefficient coefficient;
    // The row from the function's value q at the new time, h and the coefficient (0 for none).
    EndRow (*row)(double q, double h, double coefficient);
    // The end on the new layer, or its row of the system when `row`.
    std::string (*formula)(const EndNames& names, bool row);
    // The picture shown in PanelLeft, PanelRight while the kind is chosen.
    std::array<FormulaPicture, 2> pictures;
};

// In the order of their values, which are the items' indexes.
std::span<const BoundaryKindTraits> BoundaryKinds();
// The kind of that value, or nullptr for a value no kind has.
const BoundaryKindTraits* FindBoundaryKind(int kind);
// The values a kind may take, as a message names them: "0, 1 или 2".
std::string BoundaryKindValues();

}  // namespace teplo
