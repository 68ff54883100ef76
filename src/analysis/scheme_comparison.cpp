#include "analysis/scheme_comparison.h"

#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/stability.h"
#include "form/validation.h"

#include <array>
#include <cmath>
#include <limits>

namespace teplo {
namespace {

constexpr std::array<double, 3> kQuickWeights{0, 0.5, 1};

// Failed over Grown over Reached over Go.
int Gravity(LayerVerdict::Kind kind)
{
    switch (kind) {
    case LayerVerdict::Kind::Failed: return 3;
    case LayerVerdict::Kind::Grown: return 2;
    case LayerVerdict::Kind::Reached: return 1;
    default: return 0;
    }
}

LayerStops StopsFor(const TExperiment& model, LayerStops stops, bool unstableAllowed)
{
    stops.guarded = RunGuarded(model, unstableAllowed);
    return stops;
}

}  // namespace

std::vector<double> DefaultComparedWeights(double own)
{
    std::vector<double> weights;
    for (double sigma : kQuickWeights)
        if (sigma != own && weights.size() < kMostComparedWeights)
            weights.push_back(sigma);
    return weights;
}

ComparedWeightsRead ReadComparedWeights(std::span<const std::string> texts, char separator)
{
    ComparedWeightsRead read;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (RemoveSpaces(texts[k]).empty())
            continue;
        const std::optional<double> sigma = ReadReal(texts[k], separator);
        if (!sigma || !(*sigma >= 0 && *sigma <= 1)) {
            if (!read.bad)
                read.bad = k;
            continue;
        }
        read.weights.push_back({*sigma, texts[k]});
    }
    return read;
}

ComparisonRefused::ComparisonRefused(Kind kind, std::size_t scheme, const std::string& message)
    : std::runtime_error(message), kind_(kind), scheme_(scheme)
{
}

std::string ComparedUnstableMessage(double sigma, double r, double threshold)
{
    return "Схема для сравнения " + SchemeName(sigma) + " неустойчива при r = " + RealForm(r) +
           ": она устойчива при r < " + RealForm(threshold) +
           ".\nУберите её из сравнения, измените параметры расчета или разрешите неустойчивый расчёт.";
}

std::string ComparedGrowthMessage(double sigma, double r)
{
    return "Решение по схеме " + SchemeName(sigma) + " неограниченно растёт: схема неустойчива при r = " + RealForm(r);
}

// One compared model, with the entries and the table it was made from.
struct SchemeComparison::Compared {
    Compared(const StudySource& source, ComparedWeight w)
        : weight(std::move(w)), params(source.params), boxes(source.boxes)
    {
    }
    ComparedWeight weight;
    PlainParamTable params;
    PlainEntryBoxes boxes;
    TExperiment model{params};
    LayerRun run{model};
};

SchemeComparison::SchemeComparison(const StudySource& source, std::vector<ComparedWeight> weights)
{
    for (std::size_t k = 0; k < weights.size(); ++k) {
        auto compared = std::make_unique<Compared>(source, std::move(weights[k]));
        compared->boxes.SetText(Box::Editsigma, RealForm(compared->weight.sigma));
        const ValidationResult taken = ValidateEntries(compared->boxes, compared->model, Sender::None());
        if (!taken.messages.empty()) {
            std::string text;
            for (const EntryMessage& message : taken.messages)
                text += (text.empty() ? "" : " ") + message.text;
            throw ComparisonRefused(ComparisonRefused::Kind::Rejected, k, text);
        }
        models_.push_back(std::move(compared));
    }
}

SchemeComparison::~SchemeComparison() = default;

const ComparedWeight& SchemeComparison::Weight(std::size_t k) const { return models_[k]->weight; }

const TExperiment& SchemeComparison::Model(std::size_t k) const { return models_[k]->model; }

void SchemeComparison::CheckStable(bool unstableAllowed) const
{
    for (std::size_t k = 0; k < models_.size(); ++k) {
        const TExperiment& model = models_[k]->model;
        if (RunRefused(model, unstableAllowed))
            throw ComparisonRefused(ComparisonRefused::Kind::Unstable, k,
                                    ComparedUnstableMessage(model.sigma(), model.GetR(), model.RThreshold()));
    }
}

int SchemeComparison::InitLayers()
{
    int first = 0;
    for (const auto& compared : models_) {
        int code = 0;
        compared->model.InitLayers(code);
        KeepFirstCode(first, code);
    }
    return first;
}

void SchemeComparison::Start(const LayerStops& stops, bool unstableAllowed)
{
    SetStops(stops, unstableAllowed);
    for (const auto& compared : models_)
        compared->run.Start();
}

void SchemeComparison::SetStops(const LayerStops& stops, bool unstableAllowed)
{
    for (const auto& compared : models_)
        compared->run.SetStops(StopsFor(compared->model, stops, unstableAllowed));
}

ComparedVerdict SchemeComparison::Next(LayerRun& own)
{
    ComparedVerdict result{own.Next(), std::nullopt};
    if (result.verdict.kind == LayerVerdict::Kind::Cancelled)
        return result;
    for (std::size_t k = 0; k < models_.size(); ++k) {
        LayerVerdict verdict = models_[k]->run.Next();
        if (Gravity(verdict.kind) > Gravity(result.verdict.kind))
            result = {std::move(verdict), k};
    }
    return result;
}

void CurrentValues(const TExperiment& model, std::vector<double>& into)
{
    into.resize(static_cast<std::size_t>(model.GetCount()));
    for (std::size_t i = 0; i < into.size(); ++i)
        into[i] = model.GetCur(static_cast<std::int32_t>(i));
}

SchemeErrors ErrorsOfSchemes(std::span<const double> x, std::span<const std::span<const double>> curves,
                             const ExactLayer& exact, double h)
{
    SchemeErrors result;
    result.againstExact = exact.Had();
    for (std::size_t k = 0; k < curves.size(); ++k) {
        if (result.againstExact)
            result.errors.push_back(ErrorAgainst(x, curves[k], exact.u, h));
        else if (k == 0)
            result.errors.push_back(std::nullopt);
        else
            result.errors.push_back(ErrorAgainst(x, curves[k], curves[0], h));
    }
    return result;
}

void ComparedErrors::StartAfresh(std::size_t schemes)
{
    series_.assign(schemes, ThinnedSeries(2));
    againstExact_ = false;
}

void ComparedErrors::Record(double t, const SchemeErrors& errors)
{
    againstExact_ = errors.againstExact;
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < series_.size(); ++k) {
        const std::optional<LayerError>& error = k + 1 < errors.errors.size() ? errors.errors[k + 1] : std::nullopt;
        series_[k].Add(t, std::array{error ? error->max : kNone, error ? error->l2 : kNone});
    }
}

}  // namespace teplo
