#pragma once
// The system behind the experiment's current layer, as a course on difference schemes writes it on
// the blackboard. For σ > 0 each node's row lower·u′ᵢ₋₁ + diag·u′ᵢ + upper·u′ᵢ₊₁ = rhs as the sweep
// solves it (the interior rows over Δt, the end rows as their kinds give them, a kind no one has
// keeping its value), then the sweep of the textbook over them: the forward pass's coefficients in
// the convention u′ᵢ = αᵢ·u′ᵢ₊₁ + βᵢ (αₙ = 0), the layer's value u′ᵢ and the row's residual. For σ = 0
// there is no system: each node has its explicit formula, written as the row u′ᵢ = rhs of the value
// it gives (α = 0, β = rhs). The functions are evaluated again at the layer's time, as the stencil
// evaluates them.

#include <cstdint>
#include <string>
#include <vector>

namespace teplo {

class TExperiment;

// The system view takes grids up to this many intervals, teplo-run's --system up to kMostPrinted.
inline constexpr std::int32_t kMostShownSystemIntervals = 20;
inline constexpr std::int32_t kMostPrintedSystemIntervals = 1000;

struct SystemRow {
    double lower = 0;
    double diag = 1;
    double upper = 0;
    double rhs = 0;
    double alpha = 0;
    double beta = 0;
    double u = 0;
    double residual = 0;
};

struct LayerSystem {
    std::int64_t layer = 0;
    double t = 0;
    bool solved = false;  // a system of rows (σ > 0), or each node by its explicit formula
    std::vector<SystemRow> rows;
    // σ = 0: each node's formula with its numbers and value, "u′₃ = (u₃ + r·(…) + Δt·f) / (1 + b·Δt) = …".
    std::vector<std::string> formulas;
};

// The system of the current layer, numbered `layer` (at least 1): the one from the previous layer to
// the current. Raises what an evaluation of the functions raises.
LayerSystem SystemOfLayer(TExperiment& experiment, std::int64_t layer);

// "i,lower,diag,upper,rhs,alpha,beta,u,residual" and a line per node, the shortest numbers with a
// point, as the layers' CSV writes them.
std::string SystemCsv(const LayerSystem& system);

// The system as a table of texts for a person: its titles, then a row per node, numbers to six
// significant digits with the separator.
struct SystemTable {
    std::string heading;  // what the rows are and how the sweep's coefficients read
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
};
SystemTable SystemTableOf(const LayerSystem& system, const TExperiment& experiment, char separator);

// The table as text to copy: its heading, then the titles and the rows, tab between the columns.
std::string SystemText(const SystemTable& table);

}  // namespace teplo
