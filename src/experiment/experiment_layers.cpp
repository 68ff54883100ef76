// The model's two time layers, computed by its scheme.

#include "experiment/experiment.h"

#include "experiment/scheme_registry.h"

#include <algorithm>
#include <utility>

namespace teplo {

double TExperiment::GetR() const { return h_ > 0 ? (dt_ * aa_) / (h_ * h_) : -1; }

double TExperiment::RThreshold() const { return scheme_->StabilityThreshold(); }

bool TExperiment::SetSigma(double v)
{
    // The same weight keeps its scheme, and what it keeps between layers.
    if (v == sigma_)
        return true;
    std::unique_ptr<DifferenceScheme> scheme = MakeScheme(v);
    if (!scheme)
        return false;
    ReserveScheme(*scheme, n_);
    sigma_ = v;
    scheme_ = std::move(scheme);
    return true;
}

double TExperiment::GetCur(std::int32_t i) const { return i >= 0 && i <= n_ ? uCur_[static_cast<std::size_t>(i)] : -1; }

double TExperiment::GetPrev(std::int32_t i) const
{
    return i >= 0 && i <= n_ ? uPrev_[static_cast<std::size_t>(i)] : -1;
}

void TExperiment::InitLayers(int& code)
{
    t_ = 0;
    FillPrev(0);
    CalcInitialLayer(code);
}

void TExperiment::NextLayer(int& code)
{
    // The layers change places instead of being copied: the new layer is written over
    // the one before the previous, and CalcNewLayer gives every node it does not compute
    // the previous layer's value.
    std::swap(uPrev_, uCur_);
    CalcNewLayer(code);
    t_ = t_ + dt_;
}

void TExperiment::FillPrev(double v) { std::fill(uPrev_.begin(), uPrev_.end(), v); }

void TExperiment::CalcInitialLayer(int& code)
{
    code = 0;
    EvalGridInBatches(BoundSlot(SlotId::fi, 0), Grid(), 0, uCur_.size(),
                      [&](std::size_t i, double value, int nodeCode) {
                          uCur_[i] = value;
                          KeepFirstCode(code, nodeCode);
                      });
}

void TExperiment::CalcNewLayer(int& code)
{
    LayerOutcome outcome = scheme_->NewLayer({*this, uPrev_, uCur_, layerThreads_, threadedFromNodes_});
    code = outcome.code;
    stepFailure_ = std::move(outcome.failure);
}

}  // namespace teplo
