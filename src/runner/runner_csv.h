#pragma once
// The layers of a run as CSV rows "step,t,i,x,u", and "U,err" (U and u − U) after them when an
// exact solution is given, then "u@σ" (and "err@σ") of each scheme compared, every number in the shortest form that
// reads back to the same double, with a point. Only whole rows are written: a layer goes out whole, with the layers
// before it that wait in the buffer (1 MiB, some 19000 nodes), in one write, and a larger one in writes of whole rows;
// so a run cut short between two writes leaves whole layers.

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace teplo {

class TExperiment;

class LayerCsv {
public:
    // exact: with the columns U and err; compared: the names of the weights compared, a column
    // u@name each (and err@name with U).
    explicit LayerCsv(std::ostream& out, bool exact = false, std::vector<std::string> compared = {});

    // Each returns false once the stream has failed. The header is written at once.
    bool Header();
    // exactValues: U at the nodes; where there is none, or it is NaN, a node's U and err are left
    // empty. compared: the models of the weights compared, at the same layer, one per name.
    bool Layer(long long step, const TExperiment& experiment, std::span<const double> exactValues = {},
               std::span<const TExperiment* const> compared = {});
    // Writes the layers still waiting.
    bool Finish();

private:
    bool Flush();

    std::ostream& out_;
    bool exact_;
    std::vector<std::string> compared_;
    std::size_t rowSize_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace teplo
