#pragma once
// One time layer of a run as the results keep it: its time, its number and u at the nodes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teplo {

class TExperiment;

struct Layer {
    double t = 0;
    std::int64_t number = 0;  // time steps since the initial layer
    std::vector<double> x;    // the nodes, ascending
    std::vector<double> u;    // u at each node, as many as x
};

// The same number, t, nodes and values.
bool SameLayer(const Layer& a, const Layer& b);

// The experiment's current layer, the nodes at i·h as the chart draws them.
Layer CurrentLayer(const TExperiment& experiment, std::int64_t number);
// The same into a layer whose memory is used again: a demonstration at large n neither
// allocates nor touches fresh pages at every tick.
void CurrentLayer(const TExperiment& experiment, std::int64_t number, Layer& into);

// At most `most` of the indices 0 … count − 1, evenly spread, ascending, the first and the last
// always among them (for most ≥ 2); all of them when there are no more than `most`.
std::vector<std::size_t> EvenlyChosen(std::size_t count, std::size_t most);

}  // namespace teplo
