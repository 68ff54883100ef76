#include "experiment/weighted_sweep.h"

#include "engine/errors.h"
#include "experiment/difference_scheme.h"
#include "experiment/sweep_rows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace teplo {
namespace {

// The sweep's own values: any that is not finite came of an overflow.
double Swept(double v)
{
    if (!std::isfinite(v))
        throw ArithmeticError(FailureKind::Overflow);
    return v;
}

// A pivot this close to the rounding of the difference it came from is lost to it.
constexpr double kLostPivot = 4 * DBL_EPSILON;

bool SameRow(const EndRow& a, const EndRow& b) { return a.diagonal == b.diagonal && a.offDiagonal == b.offDiagonal; }

bool SameInterior(const WeightedCoefficients& a, const WeightedCoefficients& b)
{
    return a.offDiagonal == b.offDiagonal && a.diagonal == b.diagonal;
}

// The blocks of a layer of that many nodes: none below kBlockedLayerNodes, then a multiple of
// eight, so that the threads share them evenly, of about 500 nodes each, 64 at most: enough for
// eight threads to sweep kSideBySide each from a million nodes on, four from 16000.
std::size_t BlocksFor(std::size_t nodes)
{
    if (nodes < kBlockedLayerNodes)
        return 1;
    return std::min<std::size_t>(64, std::max<std::size_t>(8, (nodes / 512) & ~std::size_t{7}));
}

// Blocks swept side by side on one thread, so that their sweeps, each a chain of operations that
// wait for the one before, overlap.
constexpr std::size_t kSideBySide = 8;

// Up to kSideBySide blocks of a split layer swept side by side, each `length` rows long from
// rows[b], the last `extra` rows longer.
struct BlockGroup {
    double* rows[kSideBySide];
    std::size_t length;
    std::size_t extra;  // of the group's last block
};

// The blocks' rows side by side, each block's running value a variable of its own.
template <std::size_t... B>
void SweepGroup(const BlockGroup& group, const double* upper, const double* inverse, double a,
                std::index_sequence<B...>)
{
    constexpr std::size_t G = sizeof...(B);
    const std::size_t length = group.length;
    double* const rows[G] = {group.rows[B]...};
    double carry[G] = {};
    // Forward: each row over its pivot less the row before times a over the pivot, so that a
    // row waits for the one before only for a product and a difference.
    for (std::size_t j = 0; j < length; ++j) {
        const double inverseJ = inverse[j];
        const double lowerJ = a * inverseJ;
        ((carry[B] = rows[B][j] * inverseJ - lowerJ * carry[B]), ...);
        ((rows[B][j] = carry[B]), ...);
    }
    double* last = rows[G - 1];
    double tail = carry[G - 1];
    for (std::size_t j = length; j < length + group.extra; ++j) {
        tail = last[j] * inverse[j] - a * inverse[j] * tail;
        last[j] = tail;
    }
    // Back: each value less its upper factor times the value after it, none after a block.
    ((carry[B] = 0), ...);
    if (group.extra > 0) {
        for (std::size_t j = length + group.extra - 1; j-- > length;)
            last[j] -= upper[j] * last[j + 1];
        carry[G - 1] = last[length];
    }
    for (std::size_t j = length; j-- > 0;) {
        const double upperJ = upper[j];
        ((carry[B] = rows[B][j] - upperJ * carry[B]), ...);
        ((rows[B][j] = carry[B]), ...);
    }
}

}  // namespace

WeightedCoefficients MakeWeightedCoefficients(double aa, double h, double dt, double b, double sigma)
{
    const double diffusion = Quotient(aa, Finite(h * h));
    const double inverseDt = Quotient(1, dt);
    const double offDiagonal = Finite(-sigma * diffusion);
    return {inverseDt, Finite((1 - sigma) * diffusion), offDiagonal, Finite(Finite(inverseDt + b) - 2 * offDiagonal)};
}

double InteriorResidual(std::span<const double> next, std::size_t i, double rhs, const WeightedCoefficients& k)
{
    return k.offDiagonal * next[i - 1] + k.diagonal * next[i] + k.offDiagonal * next[i + 1] - rhs;
}

double CheckedPivot(double m, double lu)
{
    const double pivot = Finite(m - Finite(lu));
    if (std::abs(pivot) <= kLostPivot * (std::abs(m) + std::abs(lu)))
        throw ArithmeticError(FailureKind::SingularSystem);
    return pivot;
}

std::uint64_t WeightedSweep::Bytes(std::size_t nodes)
{
    const std::size_t blocks = BlocksFor(nodes);
    if (blocks == 1)
        return 2 * std::uint64_t{nodes} * sizeof(double);
    // Two factors and a spike both ways per row of the longest block, a spike both ways of the
    // others, four per separator and end.
    const std::uint64_t rows = nodes - 2 - (blocks - 1);
    const std::uint64_t length = rows / blocks;
    const std::uint64_t longest = rows - (blocks - 1) * length;
    return (4 * longest + 2 * length + 4 * (blocks + 1)) * sizeof(double);
}

void WeightedSweep::Fit(std::size_t nodes)
{
    if (nodes == nodes_)
        return;
    const std::size_t blocks = BlocksFor(nodes);
    WeightedSweep fitted;
    fitted.nodes_ = nodes;
    fitted.blocks_ = blocks;
    if (blocks == 1) {
        fitted.upper_.assign(nodes, 0.0);
        fitted.inverse_.assign(nodes, 0.0);
    } else {
        const std::size_t rows = nodes - 2 - (blocks - 1);
        fitted.length_ = rows / blocks;
        fitted.lastLength_ = rows - (blocks - 1) * fitted.length_;
        for (std::vector<double>* v : {&fitted.upper_, &fitted.inverse_, &fitted.lastSpike_, &fitted.lastReversed_})
            v->assign(fitted.lastLength_, 0.0);
        for (std::vector<double>* v : {&fitted.spike_, &fitted.reversed_})
            v->assign(fitted.length_, 0.0);
        for (std::vector<double>* v :
             {&fitted.separatorLower_, &fitted.separatorUpper_, &fitted.separatorInverse_, &fitted.separatorValues_})
            v->assign(blocks + 1, 0.0);
    }
    *this = std::move(fitted);
}

NodeRange WeightedSweep::Sources(std::size_t block) const
{
    if (blocks_ == 1)
        return {1, nodes_ - 1};
    const std::size_t start = BlockStart(block);
    return {start, block + 1 < blocks_ ? start + length_ + 1 : nodes_ - 1};
}

void WeightedSweep::Factor(const WeightedSystem& system)
{
    if (blocks_ == 1) {
        if (!factored_ || !SameRow(system.left, factoredFor_.left) || !SameRow(system.right, factoredFor_.right) ||
            !SameInterior(system.interior, factoredFor_.interior))
            FactorPlain(system);
        return;
    }
    FactorBlocks(system.interior);
    if (!factored_ || !SameRow(system.left, factoredFor_.left) || !SameRow(system.right, factoredFor_.right) ||
        !SameInterior(system.interior, factoredFor_.interior))
        FactorSeparators(system);
}

// The super-diagonal is divided by the pivot itself, not times its inverse, so that what is
// left of a pivot is met as it is.
void WeightedSweep::FactorPlain(const WeightedSystem& system)
{
    factored_ = false;
    const std::size_t n = nodes_ - 1;
    const double a = system.interior.offDiagonal;
    const double first = CheckedPivot(system.left.diagonal, 0);
    inverse_[0] = Finite(1 / first);
    upper_[0] = Quotient(system.left.offDiagonal, first);
    for (std::size_t i = 1; i < n; ++i) {
        const double pivot = CheckedPivot(system.interior.diagonal, a * upper_[i - 1]);
        inverse_[i] = Finite(1 / pivot);
        upper_[i] = Quotient(a, pivot);
    }
    inverse_[n] = Finite(1 / CheckedPivot(system.right.diagonal, system.right.offDiagonal * upper_[n - 1]));
    upper_[n] = 0;
    factoredFor_ = system;
    factored_ = true;
}

// Every block is the same interior row over and over: one set of factors for the longest, its
// first rows those of the shorter. A block's response to a unit value after its last row, its
// spike, falls off from that row; by the symmetry of the block the response to a unit value
// before its first row is the same read backwards.
void WeightedSweep::FactorBlocks(const WeightedCoefficients& interior)
{
    if (blocks_ == 1 || (blocksFactored_ && SameInterior(interior, blocksFor_)))
        return;
    blocksFactored_ = false;
    factored_ = false;  // the separators' rows lean on the blocks'
    const double a = interior.offDiagonal;
    for (std::size_t j = 0; j < lastLength_; ++j) {
        const double pivot = CheckedPivot(interior.diagonal, j == 0 ? 0 : a * upper_[j - 1]);
        inverse_[j] = Finite(1 / pivot);
        upper_[j] = Quotient(a, pivot);
    }
    for (auto [spike, reversed] : {std::pair{&spike_, &reversed_}, std::pair{&lastSpike_, &lastReversed_}}) {
        const std::size_t length = spike->size();
        double* w = spike->data();
        w[length - 1] = upper_[length - 1];
        for (std::size_t j = length - 1; j-- > 0;)
            w[j] = Finite(-upper_[j] * w[j + 1]);
        std::reverse_copy(spike->begin(), spike->end(), reversed->begin());
    }
    blocksFor_ = interior;
    blocksFactored_ = true;
}

// One row per end and per separator: its own row with the values of the blocks beside it
// written through their spikes. Of a block, `near` is its spike at the row next to the value and
// `far` at the row furthest from it.
void WeightedSweep::FactorSeparators(const WeightedSystem& system)
{
    factored_ = false;
    const double a = system.interior.offDiagonal;
    const auto near = [this](std::size_t block) { return Spike(block)[BlockLength(block) - 1]; };
    const auto far = [this](std::size_t block) { return Spike(block)[0]; };
    const std::size_t last = blocks_;
    double* lower = separatorLower_.data();
    double* upper = separatorUpper_.data();
    double* inverse = separatorInverse_.data();
    double pivot = CheckedPivot(system.left.diagonal, system.left.offDiagonal * near(0));
    inverse[0] = Finite(1 / pivot);
    upper[0] = Quotient(Finite(-system.left.offDiagonal * far(0)), pivot);
    lower[0] = 0;
    for (std::size_t r = 1; r < last; ++r) {
        lower[r] = Finite(-a * far(r - 1));
        const double diagonal = Finite(Finite(system.interior.diagonal - a * near(r - 1)) - a * near(r));
        pivot = CheckedPivot(diagonal, lower[r] * upper[r - 1]);
        inverse[r] = Finite(1 / pivot);
        upper[r] = Quotient(Finite(-a * far(r)), pivot);
    }
    lower[last] = Finite(-system.right.offDiagonal * far(last - 1));
    const double diagonal = Finite(system.right.diagonal - system.right.offDiagonal * near(last - 1));
    inverse[last] = Finite(1 / CheckedPivot(diagonal, lower[last] * upper[last - 1]));
    upper[last] = 0;
    factoredFor_ = system;
    factored_ = true;
}

void WeightedSweep::SolvePlain(std::span<double> next, const WeightedSystem& system) const
{
    const std::size_t n = nodes_ - 1;
    const double a = system.interior.offDiagonal;
    // Forward: the right-hand sides swept in place.
    next[0] = system.left.value * inverse_[0];
    for (std::size_t i = 1; i < n; ++i)
        next[i] = (next[i] - a * next[i - 1]) * inverse_[i];
    next[n] = Swept((system.right.value - system.right.offDiagonal * next[n - 1]) * inverse_[n]);
    // Back: a value that is not finite anywhere on the way leaves one here.
    for (std::size_t i = n; i-- > 0;)
        next[i] = Swept(next[i] - upper_[i] * next[i + 1]);
}

void WeightedSweep::SweepBlocks(std::span<double> next, std::size_t first, std::size_t end) const
{
    const double a = blocksFor_.offDiagonal;
    for (std::size_t from = first; from < end; from += kSideBySide) {
        const std::size_t count = std::min(kSideBySide, end - from);
        BlockGroup group{{}, length_, from + count == blocks_ ? lastLength_ - length_ : 0};
        for (std::size_t b = 0; b < count; ++b)
            group.rows[b] = next.data() + BlockStart(from + b);
        const double* upper = upper_.data();
        const double* inverse = inverse_.data();
        switch (count) {
        case 1: SweepGroup(group, upper, inverse, a, std::make_index_sequence<1>()); break;
        case 2: SweepGroup(group, upper, inverse, a, std::make_index_sequence<2>()); break;
        case 3: SweepGroup(group, upper, inverse, a, std::make_index_sequence<3>()); break;
        case 4: SweepGroup(group, upper, inverse, a, std::make_index_sequence<4>()); break;
        case 5: SweepGroup(group, upper, inverse, a, std::make_index_sequence<5>()); break;
        case 6: SweepGroup(group, upper, inverse, a, std::make_index_sequence<6>()); break;
        case 7: SweepGroup(group, upper, inverse, a, std::make_index_sequence<7>()); break;
        default: SweepGroup(group, upper, inverse, a, std::make_index_sequence<kSideBySide>()); break;
        }
    }
}

void WeightedSweep::SolveSeparators(std::span<double> next, const WeightedSystem& system)
{
    Factor(system);
    const double a = system.interior.offDiagonal;
    const std::size_t last = blocks_;
    double* u = separatorValues_.data();
    // The right-hand sides: each row's own less what the blocks beside it give without the
    // values around them, swept forward as they are made.
    u[0] = (system.left.value - system.left.offDiagonal * next[1]) * separatorInverse_[0];
    for (std::size_t r = 1; r < last; ++r) {
        const std::size_t separator = BlockStart(r) - 1;
        const double rhs = next[separator] - a * next[separator - 1] - a * next[separator + 1];
        u[r] = (rhs - separatorLower_[r] * u[r - 1]) * separatorInverse_[r];
    }
    const std::size_t n = nodes_ - 1;
    const double rhs = system.right.value - system.right.offDiagonal * next[n - 1];
    u[last] = Swept((rhs - separatorLower_[last] * u[last - 1]) * separatorInverse_[last]);
    for (std::size_t r = last; r-- > 0;)
        u[r] = Swept(u[r] - separatorUpper_[r] * u[r + 1]);
}

bool WeightedSweep::CorrectBlocks(std::span<double> next, std::size_t first, std::size_t end) const
{
    bool finite = true;
    for (std::size_t block = first; block < end; ++block) {
        const std::size_t length = BlockLength(block);
        const double before = separatorValues_[block];
        const double after = separatorValues_[block + 1];
        double* row = next.data() + BlockStart(block);
        finite = CorrectRows(row, Reversed(block), Spike(block), length, before, after) && finite;
        // Each separator is written by the block after it, the right end by the last block.
        row[-1] = before;
        if (block + 1 == blocks_)
            row[length] = after;
    }
    return finite;
}

}  // namespace teplo
