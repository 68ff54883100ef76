#pragma once
// The layers of a run as CSV rows "step,t,i,x,u", every number in the shortest form that reads
// back to the same double, with a point. A layer goes out in one write as long as it fits the
// buffer (1 MiB, some 19000 nodes), in writes of that size beyond.

#include <iosfwd>
#include <vector>

namespace teplo {

class TExperiment;

class LayerCsv {
public:
    explicit LayerCsv(std::ostream& out);

    // Each returns false once the stream has failed.
    bool Header();
    bool Layer(long long step, const TExperiment& experiment);

private:
    bool Flush(char* end);

    std::ostream& out_;
    std::vector<char> buffer_;
};

}  // namespace teplo
