#include "runner/runner_exact.h"

#include "experiment/experiment.h"

#include <ostream>

namespace teplo {

std::span<const double> ExactColumns::Now(long long step)
{
    if (!experiment_.HasExact())
        return {};
    last_ = EvaluateExact(experiment_, experiment_.t());
    if (!last_.failure.empty() && !told_) {
        err_ << "teplo-run: " << last_.failure << " (слой " << step;
        if (last_.Had())
            err_ << ", узлов без значения U: " << last_.missing << " из " << last_.u.size()
                 << "; поля U и err этих узлов и других, где U не вычисляется, пусты)\n";
        else
            err_ << "; столбцы U и err этого слоя и других, где U не вычисляется, пусты)\n";
        told_ = true;
    }
    return last_.u;
}

}  // namespace teplo
