#pragma once
// The stencil of a node, for the student who stops the demonstration to look: how the newest
// value of one node of the current layer was computed, in Russian and with this layer's numbers:
// the formula of the scheme (or of its end's kind), the values it took, and the result; for a
// weighted scheme the row of the system and its residual.

#include <cstdint>
#include <string>

namespace teplo {

class TExperiment;

// Node `node` (0 … n) of the experiment's current layer, the layer number `layer` since the
// initial one; lines ended by '\n'. The functions are evaluated again at the layer's time (the
// layers do not change); an evaluation that fails is said so.
std::string ExplainNode(TExperiment& experiment, std::int32_t node, std::int64_t layer);

}  // namespace teplo
