#include "windows/experiment_window/demo_comparison.h"

#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "form/entry_boxes.h"
#include "results/curve_colours.h"

#include <QColor>

namespace teplo {
namespace {

ComparedWeightsRead WeightsOf(const ComparisonEntries& choice)
{
    return ReadComparedWeights(choice.sigmas, DecimalSeparator());
}

// The box of the k-th weight read: the k-th that is not blank.
std::size_t BoxOfWeight(const ComparisonEntries& choice, std::size_t weight)
{
    for (std::size_t box = 0; box < choice.sigmas.size(); ++box)
        if (!RemoveSpaces(choice.sigmas[box]).empty() && weight-- == 0)
            return box;
    return 0;
}

}  // namespace

const char* const kComparedWeightMessage =
    "Недопустимое значение веса σ схемы для сравнения (допустимы значения от 0 до 1; пустое поле — без этой "
    "схемы).\nИсправьте, пожалуйста.";

DemoComparison::DemoComparison(const EntryBoxes& entries, const ParamTable& params) : entries_(entries), params_(params)
{
}

DemoComparison::~DemoComparison() = default;

bool DemoComparison::UnstableAllowed() const { return entries_.Checked(Check::Unstable); }

void DemoComparison::Reset(const LayerStops& stops)
{
    models_.reset();
    layers_.clear();
    const ComparisonEntries choice = entries_.Comparison();
    const ComparedWeightsRead read = WeightsOf(choice);
    if (!choice.on || read.bad || read.weights.empty())
        return;
    try {
        auto models = std::make_unique<SchemeComparison>(SourceOf(entries_, params_), read.weights);
        // The codes are the experiment's own, which its initial layer has reported.
        models->InitLayers();
        models->Start(stops, UnstableAllowed());
        models_ = std::move(models);
    } catch (const std::exception&) {
        // Refused says why when the run starts.
    }
    layers_.resize(models_ ? models_->Size() : 0);
}

std::optional<DemoComparison::Refusal> DemoComparison::Refused() const
{
    const ComparisonEntries choice = entries_.Comparison();
    if (!choice.on)
        return std::nullopt;
    const ComparedWeightsRead read = WeightsOf(choice);
    if (read.bad)
        return Refusal{kComparedWeightMessage, read.bad};
    if (read.weights.empty())
        return std::nullopt;
    try {
        SchemeComparison(SourceOf(entries_, params_), read.weights).CheckStable(UnstableAllowed());
    } catch (const ComparisonRefused& refused) {
        if (refused.kind() == ComparisonRefused::Kind::Unstable)
            return Refusal{refused.what(), BoxOfWeight(choice, refused.scheme())};
        return Refusal{std::string("Схемы не сравниваются: записи эксперимента не приняты.\n") + refused.what(),
                       std::nullopt};
    }
    return std::nullopt;
}

void DemoComparison::SetStops(const LayerStops& stops)
{
    if (models_)
        models_->SetStops(stops, UnstableAllowed());
}

ComparedVerdict DemoComparison::Next(LayerRun& own)
{
    if (!models_)
        return {own.Next(), std::nullopt};
    return models_->Next(own);
}

std::vector<ComparedCurve> DemoComparison::Curves(std::int64_t number)
{
    std::vector<ComparedCurve> curves;
    for (std::size_t k = 0; k < layers_.size(); ++k) {
        CurrentLayer(models_->Model(k), number, layers_[k]);
        curves.push_back({&layers_[k], QColor(kComparedColours[k % kComparedColours.size()])});
    }
    return curves;
}

}  // namespace teplo
