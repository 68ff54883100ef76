#pragma once
// Schemes side by side: beside the experiment's own weight σ, up to two more, each a model of its
// own made from the same entries with its weight typed into σ, taken as Open takes a file's. They
// are stepped in lockstep with the experiment's run, a layer each, under the same stop rules and
// each under its own growth guard, so that each compared curve is the curve of its weight run
// alone. One piece for the window and teplo-run.

#include "analysis/convergence_study.h"
#include "analysis/exact_layer.h"
#include "analysis/layer_measures.h"
#include "analysis/thinned_series.h"
#include "experiment/layer_run.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace teplo {

inline constexpr std::size_t kMostComparedWeights = kComparedWeightBoxes;

struct ComparedWeight {
    double sigma = 0;
    std::string text;  // as typed
};

// The two of 0, ½, 1 other than the experiment's own weight; the first two when it is none of them.
std::vector<double> DefaultComparedWeights(double own);

// The weights of the texts that are not blank, each a real in [0; 1] with the separator given;
// `bad`, the index of the first text that is no such weight.
struct ComparedWeightsRead {
    std::vector<ComparedWeight> weights;
    std::optional<std::size_t> bad;
};
ComparedWeightsRead ReadComparedWeights(std::span<const std::string> texts, char separator);

// Why the schemes cannot be compared; `scheme` is the compared weight's index.
class ComparisonRefused : public std::runtime_error {
public:
    enum class Kind {
        Rejected,  // the entries were not taken
        Unstable,  // the compared scheme is unstable at its r, and that is not allowed
    };
    ComparisonRefused(Kind kind, std::size_t scheme, const std::string& message);
    Kind kind() const { return kind_; }
    std::size_t scheme() const { return scheme_; }

private:
    Kind kind_;
    std::size_t scheme_;
};

// «Схема для сравнения явная (σ = 0) неустойчива при r = 0,6: …» and what to do.
std::string ComparedUnstableMessage(double sigma, double r, double threshold);
// «Решение по схеме явная (σ = 0) неограниченно растёт: схема неустойчива при r = 0,6».
std::string ComparedGrowthMessage(double sigma, double r);

// The experiment's next layer and each compared model's: the gravest verdict (a failure, then the
// guard, then the end), the experiment's first among equal ones, and whose it is.
struct ComparedVerdict {
    LayerVerdict verdict;
    std::optional<std::size_t> scheme;  // the compared weight's index; none: the experiment's own
};

class SchemeComparison {
public:
    // Raises ComparisonRefused (Rejected) when a model's entries are not all taken.
    SchemeComparison(const StudySource& source, std::vector<ComparedWeight> weights);
    ~SchemeComparison();
    SchemeComparison(const SchemeComparison&) = delete;
    SchemeComparison& operator=(const SchemeComparison&) = delete;

    std::size_t Size() const { return models_.size(); }
    const ComparedWeight& Weight(std::size_t k) const;
    const TExperiment& Model(std::size_t k) const;

    // Raises ComparisonRefused (Unstable) for the first scheme whose r is not below its r*,
    // unless the unstable run is allowed.
    void CheckStable(bool unstableAllowed) const;

    // Every model's initial layer: the first code that is not 0. Raises what InitLayers raises.
    int InitLayers();
    // Every model's run from its initial layer, under the experiment's stops, the guard watching
    // those unstable at their r when that is allowed.
    void Start(const LayerStops& stops, bool unstableAllowed);
    void SetStops(const LayerStops& stops, bool unstableAllowed);
    // One layer of the experiment through its run, then one of each model, unless the run was
    // cancelled.
    ComparedVerdict Next(LayerRun& own);

private:
    struct Compared;
    std::vector<std::unique_ptr<Compared>> models_;
};

// The values of a model's current layer into `into`, its memory kept from layer to layer.
void CurrentValues(const TExperiment& model, std::vector<double>& into);

// What the legend says of each curve of a layer, the experiment's first: max|u − U| against the
// exact solution where it is had, else each compared curve's max |u − u₀| from the experiment's
// own (none for that one).
struct SchemeErrors {
    bool againstExact = false;
    std::vector<std::optional<LayerError>> errors;  // one per curve
};
SchemeErrors ErrorsOfSchemes(std::span<const double> x, std::span<const std::span<const double>> curves,
                             const ExactLayer& exact, double h);

// The error of each compared scheme over a run, as the analysis draws it: (t, max, L2) of
// ErrorsOfSchemes at every layer, in bounded memory.
class ComparedErrors {
public:
    void StartAfresh(std::size_t schemes);
    void Record(double t, const SchemeErrors& errors);
    std::size_t Size() const { return series_.size(); }
    const ThinnedSeries& Of(std::size_t scheme) const { return series_[scheme]; }
    bool AgainstExact() const { return againstExact_; }

private:
    std::vector<ThinnedSeries> series_;
    bool againstExact_ = false;
};

}  // namespace teplo
