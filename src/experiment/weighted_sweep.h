#pragma once
// The tridiagonal system of a layer of the weighted scheme, solved by the sweep (Thomas). Its
// matrix changes only with a², b, Δt, h, σ and the ends' coefficients, so it is factored once
// while they stay. A small layer takes the plain sweep, node after node. A large one is split
// into blocks of interior rows with a separator node between two blocks: each block is swept on
// its own (on the layer's threads, several blocks side by side on one thread), the separators
// and the two ends then solve a small tridiagonal system of their own, and each block's values
// are corrected by the two values around it. The blocks' rows are all the same interior row, so
// their factors and their response to the values around them are kept once per block length,
// and the sweep of a large layer keeps next to nothing per node. The split depends on the
// number of nodes alone, so that a layer is the same on any number of threads. A zero pivot, or
// one lost to rounding, raises ArithmeticError(SingularSystem); a value that is not finite,
// which from the finite values a layer starts from only an overflow leads to, Overflow.

#include "experiment/boundary_kinds.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace teplo {

// What the interior rows share, each checked as it is computed.
struct WeightedCoefficients {
    double inverseDt;     // 1/dt
    double explicitPart;  // (1 - σ)*aa/h²
    double offDiagonal;   // -σ*aa/h²
    double diagonal;      // 1/dt + b + 2σ*aa/h²
};
WeightedCoefficients MakeWeightedCoefficients(double aa, double h, double dt, double b, double sigma);

// The rows of the system of a layer of n + 1 nodes: the two ends and the interior.
struct WeightedSystem {
    EndRow left;
    EndRow right;
    WeightedCoefficients interior;
};

// The right-hand side of interior row i from the previous layer and the source there.
inline double InteriorRhs(std::span<const double> prev, std::size_t i, double f, const WeightedCoefficients& k)
{
    const double second = prev[i - 1] + (prev[i + 1] - 2 * prev[i]);
    return prev[i] * k.inverseDt + k.explicitPart * second + f;
}
// The residual of interior row i for the new layer next (the left side less the right one); that
// of an end row is EndResidual (boundary_kinds.h).
double InteriorResidual(std::span<const double> next, std::size_t i, double rhs, const WeightedCoefficients& k);

// The pivot m - lu of a row, m its diagonal and lu what the rows before took of it:
// ArithmeticError(SingularSystem) when nothing of it is left beyond rounding.
double CheckedPivot(double m, double lu);

// The interior nodes [first; end) whose sources a block computes.
struct NodeRange {
    std::size_t first;
    std::size_t end;
};

// From this many nodes on a layer is split into blocks.
inline constexpr std::size_t kBlockedLayerNodes = 4096;

class WeightedSweep {
public:
    // Room for a layer of `nodes` nodes (at least 2), allocated only when that number changes;
    // raises std::bad_alloc, keeping what it had.
    void Fit(std::size_t nodes);
    // What Fit keeps for a layer of that many nodes, in bytes.
    static std::uint64_t Bytes(std::size_t nodes);

    std::size_t Blocks() const { return blocks_; }
    // The interior nodes whose right-hand sides the block's sweep reads: its own rows and the
    // separator after it. A plain sweep is one block of every interior node.
    NodeRange Sources(std::size_t block) const;

    // The factors of the system's matrix, computed anew only when it changed. A split layer's
    // blocks need only the interior rows', which FactorBlocks computes before the ends are known.
    void Factor(const WeightedSystem& system);
    void FactorBlocks(const WeightedCoefficients& interior);

    // The plain sweep (one block): next holds the right-hand sides of the interior rows and
    // receives the layer; the ends' values come from the system.
    void SolvePlain(std::span<double> next, const WeightedSystem& system) const;

    // A split layer, in three steps over next, which holds the interior rows' right-hand
    // sides: each block of [first; end) swept on its own, the values around them from the
    // ends' rows and the separators' (on one thread, once every block is swept), then each
    // block's values corrected by them. The first and the last may run on several threads at
    // once over blocks apart; the last says whether every value it wrote is finite.
    void SweepBlocks(std::span<double> next, std::size_t first, std::size_t end) const;
    void SolveSeparators(std::span<double> next, const WeightedSystem& system);
    bool CorrectBlocks(std::span<double> next, std::size_t first, std::size_t end) const;

private:
    void FactorPlain(const WeightedSystem& system);
    void FactorSeparators(const WeightedSystem& system);
    std::size_t BlockStart(std::size_t block) const { return 1 + block * (length_ + 1); }
    std::size_t BlockLength(std::size_t block) const { return block + 1 < blocks_ ? length_ : lastLength_; }
    // The block's response to a unit value after its last node (spike_ or lastSpike_), and the
    // same read backwards, its response to one before its first node.
    const double* Spike(std::size_t block) const { return block + 1 < blocks_ ? spike_.data() : lastSpike_.data(); }
    const double* Reversed(std::size_t block) const
    {
        return block + 1 < blocks_ ? reversed_.data() : lastReversed_.data();
    }

    std::size_t nodes_ = 0;
    std::size_t blocks_ = 1;
    std::size_t length_ = 0;      // of every block but the last
    std::size_t lastLength_ = 0;  // of the last
    // The plain sweep's factors per node, or a block's per node of the longest block.
    std::vector<double> upper_;    // the super-diagonal divided by the pivot
    std::vector<double> inverse_;  // one over each pivot
    // A split layer's: the spikes, then the system of the ends and the separators (one row
    // each, the left end first), its factors and its values.
    std::vector<double> spike_;
    std::vector<double> lastSpike_;
    std::vector<double> reversed_;
    std::vector<double> lastReversed_;
    std::vector<double> separatorLower_;
    std::vector<double> separatorUpper_;
    std::vector<double> separatorInverse_;
    std::vector<double> separatorValues_;
    bool factored_ = false;  // for factoredFor_
    WeightedSystem factoredFor_{};
    bool blocksFactored_ = false;  // for blocksFor_
    WeightedCoefficients blocksFor_{};
};

}  // namespace teplo
