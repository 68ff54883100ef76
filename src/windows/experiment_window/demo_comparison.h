#pragma once
// «Сравнить схемы» in the demonstration: the models of the weights compared beside the
// experiment's own, made afresh from the entries at every reset and stepped with the
// demonstration's run, a layer each; their curves for the chart, and what refuses a run.

#include "analysis/scheme_comparison.h"
#include "results/layer.h"
#include "windows/experiment_window/demo_chart.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace teplo {

class EntryBoxes;
class ParamTable;

class DemoComparison {
public:
    DemoComparison(const EntryBoxes& entries, const ParamTable& params);
    ~DemoComparison();

    // The experiment's run has reset to its initial layer: the models made afresh from the
    // entries as they stand, at their initial layers, or none when the choice is not ticked or
    // cannot be had (Refused says why at Start).
    void Reset(const LayerStops& stops);
    bool Active() const { return models_ != nullptr; }
    const SchemeComparison& Models() const { return *models_; }

    // Why a run may not start with the choice as it stands: the message and the index of the
    // weight's box to focus; none when it may.
    struct Refusal {
        std::string text;
        std::optional<std::size_t> box;
    };
    std::optional<Refusal> Refused() const;

    void SetStops(const LayerStops& stops);
    // The experiment's next layer through its run, and each compared one's.
    ComparedVerdict Next(LayerRun& own);

    // The compared models' current layers, numbered, read into memory kept from tick to tick.
    std::vector<ComparedCurve> Curves(std::int64_t number);
    const std::vector<Layer>& Layers() const { return layers_; }

private:
    bool UnstableAllowed() const;

    const EntryBoxes& entries_;
    const ParamTable& params_;
    std::unique_ptr<SchemeComparison> models_;
    std::vector<Layer> layers_;
};

// «Недопустимое значение веса σ схемы для сравнения …».
extern const char* const kComparedWeightMessage;

}  // namespace teplo
