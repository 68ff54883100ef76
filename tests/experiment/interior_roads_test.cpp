// The interior nodes of a layer on each road the processor has against the scheme written
// out, by category of layer: the same doubles up to the first node whose value is not
// finite, and the same such node.

#include "experiment/difference_scheme.h"
#include "experiment/interior_nodes.h"
#include "road_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

constexpr double kMax = std::numeric_limits<double>::max();

// A layer around the nodes first .. first + count - 1 and their sources.
struct Layer {
    InteriorCoefficients k;
    std::vector<double> prev, f;
};

struct Category {
    const char* name;
    std::function<Layer(std::mt19937_64&, std::size_t)> make;
};

Layer Uniform(std::mt19937_64& gen, std::size_t nodes, const InteriorCoefficients& k, double spread)
{
    std::uniform_real_distribution<double> value(-spread, spread);
    Layer layer{k, std::vector<double>(nodes), std::vector<double>(nodes)};
    for (double& v : layer.prev)
        v = value(gen);
    for (double& v : layer.f)
        v = value(gen);
    return layer;
}

// A layer whose node q, somewhere past the first, is spoilt by spoil(layer, q).
Category Spoilt(const char* name, std::function<void(Layer&, std::size_t)> spoil)
{
    return {name, [spoil](std::mt19937_64& gen, std::size_t nodes) {
                Layer layer = Uniform(gen, nodes, MakeInteriorCoefficients(1, 0.5, 0.1, 1), 1);
                if (nodes > 3)
                    spoil(layer, 2 + gen() % (nodes - 3));
                return layer;
            }};
}

const std::vector<Category>& Categories()
{
    static const std::vector<Category> categories = {
        {"moderate values",
         [](std::mt19937_64& gen, std::size_t nodes) {
             return Uniform(gen, nodes, MakeInteriorCoefficients(0.1, 1, 1, 0), 1);
         }},
        {"the speed case's coefficients",
         [](std::mt19937_64& gen, std::size_t nodes) {
             return Uniform(gen, nodes, MakeInteriorCoefficients(1, 5e-4, 1e-7, 1), 0.6);
         }},
        {"large values and coefficients",
         [](std::mt19937_64& gen, std::size_t nodes) {
             return Uniform(gen, nodes, MakeInteriorCoefficients(3, 1e-150, 1e-100, -2), 1e10);
         }},
        Spoilt("a node too large", [](Layer& l, std::size_t q) { l.prev[q] = 1e308; }),
        Spoilt("a source too large", [](Layer& l, std::size_t q) { l.f[q - 1] = kMax; }),
        Spoilt("a node without a defined value",
               [](Layer& l, std::size_t q) {
                   l.prev[q] = 1e308;
                   l.f[q - 1] = -kMax;
               }),
        Spoilt("two nodes too large", [](Layer& l, std::size_t q) { l.prev[q] = l.prev[q - 1] = -1e308; }),
    };
    return categories;
}

// What the nodes first .. first + count - 1 gave: their bits up to the first that is
// not finite, and that node.
struct Outcome {
    std::vector<std::uint64_t> bits;
    std::size_t bad = 0;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) { return os << "first not finite " << o.bad; }

Outcome OnRoad(CpuRoad road, const Layer& layer, std::size_t first, std::size_t count)
{
    std::vector<double> cur(layer.prev.size(), -7);
    Outcome o;
    o.bad = kInteriorNodesRoads.On(road)(layer.prev.data(), cur.data(), layer.f.data() + first, first, count, layer.k);
    for (std::size_t i = first; i < o.bad; ++i)
        o.bits.push_back(std::bit_cast<std::uint64_t>(cur[i]));
    return o;
}

// The scheme written out, node by node.
Outcome WrittenOut(const Layer& layer, std::size_t first, std::size_t count)
{
    Outcome o;
    o.bad = first + count;
    for (std::size_t i = first; i < first + count; ++i) {
        const std::vector<double>& u = layer.prev;
        const double v = (u[i] / layer.k.dt + ((u[i - 1] + (u[i + 1] - 2 * u[i])) * layer.k.diffusion + layer.f[i])) /
                         layer.k.denominator;
        if (!std::isfinite(v)) {
            o.bad = i;
            break;
        }
        o.bits.push_back(std::bit_cast<std::uint64_t>(v));
    }
    return o;
}

// Each road, forced; one the processor or the build has not is skipped.
class InteriorRoad : public test::RoadTest {};
INSTANTIATE_TEST_SUITE_P(Roads, InteriorRoad, testing::ValuesIn(kCpuRoads), test::RoadTestName);

TEST_P(InteriorRoad, GivesTheWrittenOutNodesAndFirstFailure)
{
    std::mt19937_64 gen(20250702);
    int failing = 0;
    for (const Category& category : Categories()) {
        for (const std::size_t count : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 67, 513}) {
            for (const std::size_t first : {1, 6}) {
                const Layer layer = category.make(gen, first + count + 1);
                const Outcome written = WrittenOut(layer, first, count);
                const std::string what =
                    std::string(category.name) + ", " + std::to_string(count) + " nodes from " + std::to_string(first);
                EXPECT_EQ(OnRoad(GetParam(), layer, first, count), written) << RoadName(GetParam()) << ", " << what;
                failing += written.bad < first + count;
            }
        }
    }
    EXPECT_GT(failing, 30);  // the categories reach the failures they are named for
}

}  // namespace
}  // namespace teplo
