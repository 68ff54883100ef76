#pragma once
// The layers of a run as CSV rows "step,t,i,x,u", and "U,err" (U and u − U) after them when an
// exact solution is given, every number in the shortest form that reads back to the same double,
// with a point. A layer goes out in one write as long as it fits the
// buffer (1 MiB, some 19000 nodes), in writes of that size beyond.

#include <iosfwd>
#include <span>
#include <vector>

namespace teplo {

class TExperiment;

class LayerCsv {
public:
    // exact: with the columns U and err.
    explicit LayerCsv(std::ostream& out, bool exact = false);

    // Each returns false once the stream has failed.
    bool Header();
    // exactValues: U at the nodes; without them a layer's U and err are left empty.
    bool Layer(long long step, const TExperiment& experiment, std::span<const double> exactValues = {});

private:
    bool Flush(char* end);

    std::ostream& out_;
    bool exact_;
    std::vector<char> buffer_;
};

}  // namespace teplo
