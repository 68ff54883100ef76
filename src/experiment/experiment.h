#pragma once
// The model of one experiment: a heat-conduction problem for a rod [0; L], the
// parameters of its calculation, its six user functions and the two time layers of
// the explicit difference scheme.

#include "engine/errors.h"
#include "engine/param_table.h"
#include "experiment/boundary_kinds.h"
#include "experiment/difference_scheme.h"
#include "experiment/function_slot.h"
#include "experiment/layer_threads.h"
#include "experiment/scheme.h"
#include "experiment/weighted_scheme.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

// The six function slots of the problem, in their fixed order, then the exact solution U(x,t),
// which the student may give to compare with and which no step reads.
enum class SlotId : int { f = 0, mu, nu, fi, Q0, QL, U };
inline constexpr int kSlotCount = 6;

// The code a time step reports for any failure raised while it computes.
inline constexpr int kStepFailed = 1;

// Where several evaluations report, the first code that is not 0 stands.
inline void KeepFirstCode(int& first, int code)
{
    if (first == 0)
        first = code;
}

inline constexpr std::string_view kZeroK0Message = "Коэффициент k0 не может иметь нулевое значение.";
inline constexpr std::string_view kZeroKLMessage = "Коэффициент kL не может иметь нулевое значение.";
inline constexpr std::string_view kZeroH0Message = "Коэффициент h0 не может иметь нулевое значение.";
inline constexpr std::string_view kZeroHLMessage = "Коэффициент hL не может иметь нулевое значение.";

// The two layers of a partition, or the arrays of its scheme, cannot be had. Raised before the
// model changes.
class LayerAllocationError : public EngineError {
public:
    explicit LayerAllocationError(const std::string& text) : EngineError(FailureKind::Memory, text) {}
};

// "1,6 ГБ", "24 МБ": an amount of memory as a message says it.
std::string MemoryAmount(std::uint64_t bytes);

class TExperiment {
public:
    // The table is the one shared by the six functions; it must outlive the model.
    explicit TExperiment(ParamTable& params);
    TExperiment(const TExperiment&) = delete;
    TExperiment& operator=(const TExperiment&) = delete;

    const std::string& message() const { return message_; }
    std::uint8_t typeLeft() const { return typeLeft_; }
    std::uint8_t typeRight() const { return typeRight_; }
    double aa() const { return aa_; }
    double b() const { return b_; }
    double L() const { return L_; }
    std::int32_t n() const { return n_; }
    double T() const { return T_; }
    std::int32_t m() const { return m_; }
    double k0() const { return k0_; }
    double kL() const { return kL_; }
    double h0() const { return h0_; }
    double hL() const { return hL_; }
    double h() const { return h_; }
    double dt() const { return dt_; }
    double t() const { return t_; }
    // The weight of the scheme: 0 explicit, 0.5 Crank-Nicolson, 1 implicit.
    double sigma() const { return sigma_; }
    const FunctionSlot& Slot(SlotId id) const { return slots_[static_cast<std::size_t>(id)]; }

    // Setters never reject: negative values lose their sign (except b), a zero length
    // becomes 10, a zero total time 0.1, a zero partition 1.
    void SetAa(double v);
    void SetB(double v);
    void SetL(double v);
    // Raises LayerAllocationError, leaving the model as it was, when the layers of the
    // new partition, or its scheme's arrays, cannot be had.
    void SetN(std::int32_t k);
    void SetT(double v);
    void SetM(std::int32_t k);
    void SetDt(double v);
    void SetK0(double v);
    void SetKL(double v);
    void SetH0(double v);
    void SetHL(double v);
    void SetTypeLeft(std::uint8_t k) { typeLeft_ = k; }
    void SetTypeRight(std::uint8_t k) { typeRight_ = k; }
    // A weight outside [0; 1] is refused: false, and the model keeps its weight. Raises
    // LayerAllocationError, the model keeping its weight, when the arrays of the weight's scheme
    // cannot be had for the partition.
    [[nodiscard]] bool SetSigma(double v);
    void UpdateH();
    void UpdateDt();

    // Compile operations: the message of the failed check, empty on success.
    std::string SetFuncF(std::string_view text) { return Compile(SlotId::f, text); }
    std::string SetFuncMu(std::string_view text) { return Compile(SlotId::mu, text); }
    std::string SetFuncNu(std::string_view text) { return Compile(SlotId::nu, text); }
    std::string SetFuncFi(std::string_view text) { return Compile(SlotId::fi, text); }
    std::string SetFuncQ0(std::string_view text) { return Compile(SlotId::Q0, text); }
    std::string SetFuncQL(std::string_view text) { return Compile(SlotId::QL, text); }
    std::string SetFuncU(std::string_view text) { return Compile(SlotId::U, text); }
    // No exact solution: the slot U as a new experiment has it.
    void ClearExact();
    bool HasExact() const { return !Slot(SlotId::U).text().empty(); }

    // Evaluators: x, t, l, L, a, b bound to x, t, L, L, sqrt(aa), b. They catch nothing.
    double CalcF(double x, double t, int& code) { return Calc(SlotId::f, x, t, code); }
    double CalcFi(double x, int& code) { return Calc(SlotId::fi, x, 0, code); }
    double CalcMu(double t, int& code) { return Calc(SlotId::mu, 0, t, code); }
    double CalcNu(double t, int& code) { return Calc(SlotId::nu, 0, t, code); }
    double CalcQ0(double t, int& code) { return Calc(SlotId::Q0, 0, t, code); }
    double CalcQL(double t, int& code) { return Calc(SlotId::QL, 0, t, code); }
    double CalcU(double x, double t, int& code) { return Calc(SlotId::U, x, t, code); }
    // U at time t at the nodes i·h of the grid, one per value (at most n + 1), NaN at a node
    // whose evaluation gave a code. Returns the first code that is not 0; raises what the
    // evaluation raises, the values before it in place.
    int CalcExactNodes(double t, std::span<double> values);

    // Every evaluation of the model, the layers' included, takes the textual reference
    // road instead of the compiled programs (the same results, far slower); for
    // comparisons.
    void SetTextualEvaluation(bool textual);
    bool textualEvaluation() const { return slots_[0].textual(); }

    // Extremes of u(x,0) over the nodes, x a running sum of h. code: the first
    // non-zero code met, 0 when there was none.
    double MaxFi(int& code);
    double MinFi(int& code);

    // The difference scheme.
    double GetR() const;
    // The threshold r* of the scheme: a run is stable while r < r*.
    double RThreshold() const;
    // The scheme of the model's weight, which computes its layers.
    const DifferenceScheme& Scheme() const { return *scheme_; }
    std::int64_t GetCount() const { return static_cast<std::int64_t>(n_) + 1; }
    // -1 outside 0..n.
    double GetCur(std::int32_t i) const;
    double GetPrev(std::int32_t i) const;
    // t = 0, uPrev all 0, uCur from u(x,0). code: the first non-zero code met. Catches nothing.
    void InitLayers(int& code);
    // One time step; t advances by dt whatever the code.
    void NextLayer(int& code);
    void FillPrev(double v);
    void CalcInitialLayer(int& code);
    // uCur for t + dt from uPrev. code: the first non-zero code of the interior nodes,
    // else that of the left end, else that of the right end; kStepFailed, ending the
    // step where it occurs, for any failure raised meanwhile.
    void CalcNewLayer(int& code);

    // What ended the last step with kStepFailed when a failure raised inside it did.
    using StepFailure = teplo::StepFailure;
    const std::optional<StepFailure>& lastStepFailure() const { return stepFailure_; }

    // The interior nodes of a layer of at least fromNodes nodes are split among
    // `threads` threads, each with a copy of f (0, the default: as ThreadsForNodes
    // chooses, from kThreadedLayerNodes on). The layers, codes and failures are
    // those of one thread, whose road the textual evaluation always takes.
    void SetLayerThreads(int threads, std::size_t fromNodes);

    // For the schemes: the slot with the current problem bound, at time t for the slots that
    // read it, and the same binding for a copy of a slot of the kind id.
    FunctionSlot& BoundSlot(SlotId id, double t);
    void BindProblem(FunctionSlot& slot, SlotId id, double t) const;

private:
    // Two zeroed layers of n + 1 nodes, or LayerAllocationError when they and the arrays of the
    // model's scheme would not fit.
    std::array<std::vector<double>, 2> NewLayers(std::int32_t n) const;
    // The scheme's arrays for n intervals, or LayerAllocationError.
    static void ReserveScheme(DifferenceScheme& scheme, std::int32_t n);
    std::string Compile(SlotId id, std::string_view text);
    FunctionSlot& SlotAt(SlotId id) { return slots_[static_cast<std::size_t>(id)]; }
    double Calc(SlotId id, double x, double t, int& code);
    template <class Better>
    double FiExtreme(Better better, int& code);
    void SetCoefficient(double& field, double v, std::string_view zeroMessage);

    NodeGrid Grid() const { return {h_, uCur_.size()}; }

    ParamTable& params_;
    std::string message_;
    std::uint8_t typeLeft_ = kTemperatureGiven;
    std::uint8_t typeRight_ = kTemperatureGiven;
    double aa_ = 0;
    double b_ = 0;
    double L_ = 0;
    std::int32_t n_ = 0;
    double T_ = 0;
    std::int32_t m_ = 0;
    double k0_ = 0;
    double kL_ = 0;
    double h0_ = 0;
    double hL_ = 0;
    double h_ = 0;
    double dt_ = 0;
    std::vector<double> uPrev_;
    std::vector<double> uCur_;
    double t_ = 0;
    double sigma_ = 0;
    std::unique_ptr<DifferenceScheme> scheme_;        // of the weight sigma_
    std::array<FunctionSlot, kSlotCount + 1> slots_;  // the six and U
    int layerThreads_ = 0;
    std::size_t threadedFromNodes_ = kThreadedLayerNodes;
    std::optional<StepFailure> stepFailure_;
};

}  // namespace teplo
