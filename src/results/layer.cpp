/*
 * Copies an experiment's current state into a plain layer, compares such copies and picks evenly
 * spread indices when there are too many to show.
 */
#include "results/layer.h"

#include "experiment/experiment.h"

namespace teplo {

// An exact comparison, with the vectors walked only when number and t agree. A NaN among the
// values makes a layer differ even from its own copy.
bool SameLayer(const Layer& a, const Layer& b)
{
    return a.number == b.number && a.t == b.t && a.x == b.x && a.u == b.u;
}

Layer CurrentLayer(const TExperiment& experiment, std::int64_t number)
{
    Layer layer;
    CurrentLayer(experiment, number, layer);
    return layer;
}

void CurrentLayer(const TExperiment& experiment, std::int64_t number, Layer& into)
{
    into.t = experiment.t();
    into.number = number;
    const auto count = static_cast<std::size_t>(experiment.GetCount());
    into.x.resize(count);
    into.u.resize(count);
    const double h = experiment.h();
    for (std::int32_t i = 0; i < experiment.GetCount(); ++i) {
        into.x[i] = i * h;
        into.u[i] = experiment.GetCur(i);
    }
}

std::vector<std::size_t> EvenlyChosen(std::size_t count, std::size_t most)
{
    std::vector<std::size_t> chosen;
    if (count <= most) {
        for (std::size_t i = 0; i < count; ++i)
            chosen.push_back(i);
        return chosen;
    }
    if (most == 0)
        return chosen;
    if (most == 1)
        return {0};
    // k·(count − 1)/(most − 1) rounded to the nearest: distinct, since the step exceeds 1.
    const std::size_t span = count - 1, steps = most - 1;
    // Adding half the divisor rounds the integer division. For 20 layers cut to 12, span is 19 and
    // steps 11: k = 1 gives 24 / 11 = 2, k = 2 gives 43 / 11 = 3, and k = 11 gives 214 / 11 = 19,
    // the last.
    for (std::size_t k = 0; k < most; ++k)
        chosen.push_back((k * span + steps / 2) / steps);
    return chosen;
}

}  // namespace teplo
