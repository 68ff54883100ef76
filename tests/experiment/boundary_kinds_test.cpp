// The one table of boundary-condition kinds: each kind found by its value, and the end the
// explicit scheme takes being its row of the system solved for the end node, bit for bit the
// formulas of the kinds.

#include "engine/errors.h"
#include "experiment/boundary_kinds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace teplo {
namespace {

TEST(BoundaryKinds, EachKindIsFoundByItsValueAndNothingElseIs)
{
    std::set<std::string> names, pictures;
    int value = 0;
    for (const BoundaryKindTraits& kind : BoundaryKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(kind.kind, value);
        EXPECT_EQ(FindBoundaryKind(value), &kind);
        EXPECT_NE(BoundaryKindValues().find(std::to_string(value)), std::string::npos);
        EXPECT_TRUE(names.insert(kind.name).second);
        for (const FormulaPicture& picture : kind.pictures) {
            EXPECT_TRUE(pictures.insert(picture.objectName).second) << picture.objectName;
            EXPECT_FALSE(std::string(picture.html).empty());
        }
        ++value;
    }
    EXPECT_EQ(value, 3);
    for (int outside : {-1, value, 5, 255})
        EXPECT_EQ(FindBoundaryKind(outside), nullptr) << outside;
    EXPECT_EQ(BoundaryKindValues(), "0, 1 или 2");
}

struct EndCase {
    double q, h, coefficient, inner;
};

TEST(BoundaryKinds, TheRowSolvedForTheEndIsTheKindsFormulaBitForBit)
{
    // The end of the new layer from its inner neighbour there: mu(t); u₁ + Q0·h/k0;
    // (u₁ + Q0·(h0·h)) / (h0·h + 1).
    const auto formula = [](BoundaryKind kind, const EndCase& c) {
        switch (kind) {
        case kFluxGiven: return c.inner + (c.q * c.h) / c.coefficient;
        case kHeatExchange: return (c.inner + c.q * (c.coefficient * c.h)) / (c.coefficient * c.h + 1);
        default: return c.q;
        }
    };
    const EndCase cases[] = {
        {0.6, 0.2, 0.6, 0.31}, {-1.7e-3, 1.0 / 3, 7.25, 12.5}, {1e150, 1e-10, 3e-7, -4.75},
        {0.1, 0.1, 0.1, 0.1},  {-0.0, 0.5, 2, -0.0},
    };
    for (const BoundaryKindTraits& kind : BoundaryKinds())
        for (const EndCase& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " q = " + std::to_string(c.q));
            const EndRow row = kind.row(c.q, c.h, c.coefficient);
            const double end = SolveForEnd(row, c.inner);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(end), std::bit_cast<std::uint64_t>(formula(kind.kind, c)));
            EXPECT_NEAR(EndResidual(row, end, c.inner), 0, 1e-12 * (1 + std::abs(end)));
        }
}

// The kind of the failure a row or its solution raises, or none.
template <class Calc>
std::optional<FailureKind> RaisedKind(Calc&& calc)
{
    try {
        calc();
    } catch (const EngineError& e) {
        return e.kind();
    }
    return std::nullopt;
}

TEST(BoundaryKinds, ARowThatCannotBeHadOrSolvedRaisesItsKind)
{
    const BoundaryKindTraits& flux = *FindBoundaryKind(kFluxGiven);
    const BoundaryKindTraits& exchange = *FindBoundaryKind(kHeatExchange);
    EXPECT_EQ(RaisedKind([&] { flux.row(1, 0.1, 0); }), FailureKind::DivisionByZero);  // no conductivity
    EXPECT_EQ(RaisedKind([&] { SolveForEnd(flux.row(1e308, 1, 1), 1e308); }), FailureKind::Overflow);
    EXPECT_EQ(RaisedKind([&] { SolveForEnd(exchange.row(1e308, 1, 1), 1e308); }), FailureKind::Overflow);
    EXPECT_EQ(RaisedKind([&] { SolveForEnd(exchange.row(1, 1, 1), std::nan("")); }), FailureKind::Undefined);
    // A given temperature is taken as it is.
    EXPECT_EQ(SolveForEnd(FindBoundaryKind(kTemperatureGiven)->row(-3.5, 1, 0), 1e308), -3.5);
}

}  // namespace
}  // namespace teplo
