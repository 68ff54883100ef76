#include "results/report_entries.h"

#include "analysis/scheme_comparison.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "experiment/scheme_registry.h"
#include "form/entry_boxes.h"
#include "results/number_text.h"
#include "results/report_bounds.h"

#include <array>
#include <cmath>
#include <optional>

namespace teplo {
namespace {

// What the report names at each end: its kind, then the functions and coefficients of the
// kinds, each with the part it plays for the kinds that read it.
struct EndItem {
    const char* name;
    std::optional<SlotId> slot;                  // a function...
    double (TExperiment::*coefficient)() const;  // ...or a coefficient
    std::optional<EndFunction> function;
    EndCoefficient role;

    bool UsedBy(const BoundaryKindTraits* kind) const
    {
        return kind && (function ? *function == kind->function : role == kind->coefficient);
    }
};

struct EndRows {
    End end;
    const char* kindName;
    EndItem items[4];
};

const EndRows kEnds[] = {
    {End::Left,
     "Левый конец, x = 0",
     {{"μ(t)", SlotId::mu, nullptr, EndFunction::Temperature, EndCoefficient::None},
      {"Q0(t)", SlotId::Q0, nullptr, EndFunction::Medium, EndCoefficient::None},
      {"k0", std::nullopt, &TExperiment::k0, std::nullopt, EndCoefficient::Conductivity},
      {"h0", std::nullopt, &TExperiment::h0, std::nullopt, EndCoefficient::Exchange}}},
    {End::Right,
     "Правый конец, x = L",
     {{"ν(t)", SlotId::nu, nullptr, EndFunction::Temperature, EndCoefficient::None},
      {"QL(t)", SlotId::QL, nullptr, EndFunction::Medium, EndCoefficient::None},
      {"kL", std::nullopt, &TExperiment::kL, std::nullopt, EndCoefficient::Conductivity},
      {"hL", std::nullopt, &TExperiment::hL, std::nullopt, EndCoefficient::Exchange}}},
};

std::string FunctionText(const TExperiment& experiment, SlotId slot)
{
    return ReportText(experiment.Slot(slot).text(), kMostReportText);
}

void AddEnd(std::vector<ReportRow>& rows, const EndRows& end, const TExperiment& experiment, int kind)
{
    rows.push_back({end.kindName, KindName(kind)});
    for (const EndItem& item : end.items) {
        std::string value =
            item.slot ? FunctionText(experiment, *item.slot) : RealForm((experiment.*item.coefficient)());
        if (!item.UsedBy(FindBoundaryKind(kind)))
            value += kUnusedMark;
        rows.push_back({item.name, value});
    }
}

// The scheme with its weight and the threshold r* of the weight; an unstable run allowed is said so.
void AddScheme(std::vector<ReportRow>& rows, const TExperiment& experiment, const EntryBoxes& boxes)
{
    rows.push_back({"Разностная схема", experiment.Scheme().Name()});
    const double threshold = experiment.RThreshold();
    rows.push_back(
        {"Порог устойчивости r*", std::isinf(threshold) ? "нет (устойчива при любом r)" : RealForm(threshold)});
    if (boxes.Checked(Check::Unstable))
        rows.push_back({"Неустойчивый расчёт", "разрешён"});
    const ComparisonEntries comparison = boxes.Comparison();
    if (!comparison.on)
        return;
    std::string schemes;
    for (const ComparedWeight& weight : ReadComparedWeights(comparison.sigmas, DecimalSeparator()).weights)
        schemes += (schemes.empty() ? "" : ", ") + SchemeOf(weight.sigma)->Name();
    if (!schemes.empty())
        rows.push_back({"Сравнение схем", schemes});
}

}  // namespace

std::string KindName(int kind)
{
    const BoundaryKindTraits* traits = FindBoundaryKind(kind);
    return traits ? traits->name : "не выбрано";
}

std::vector<ReportRow> ExperimentEntries(const TExperiment& experiment, const EntryBoxes& boxes)
{
    std::vector<ReportRow> rows = {
        {"Длина стержня L", RealForm(experiment.L())},
        {"Коэффициент температуропроводности a²", RealForm(experiment.aa())},
        {"Коэффициент теплообмена b", RealForm(experiment.b())},
        {"Неоднородность f(x,t)", FunctionText(experiment, SlotId::f)},
        {"Начальное условие u(x,0) = φ(x)", FunctionText(experiment, SlotId::fi)},
    };
    if (experiment.HasExact())
        rows.push_back({kExactEntry, FunctionText(experiment, SlotId::U)});
    for (const EndRows& end : kEnds)
        AddEnd(rows, end, experiment, boxes.Kind(end.end));
    rows.push_back({"Разбиение отрезка [0;L] n", std::to_string(experiment.n())});
    if (boxes.DeltaTMode()) {
        rows.push_back({"Δt", RealForm(experiment.dt())});
    } else {
        rows.push_back({"T", RealForm(experiment.T())});
        rows.push_back({"m", std::to_string(experiment.m())});
        rows.push_back({"Δt = T/m", RealForm(experiment.dt())});
    }
    rows.push_back({"Шаг по x h = L/n", RealForm(experiment.h())});
    rows.push_back({"Коэффициент сходимости r = a²·Δt/h²", FixedForm(experiment.GetR(), 5, DecimalSeparator())});
    AddScheme(rows, experiment, boxes);
    return rows;
}

std::vector<ReportRow> ParameterRows(const ParamTable& params)
{
    std::vector<ReportRow> rows;
    // Starts at column 1, so column 0 yields no parameter. In a column, row 0 holds the name and
    // row 1 the value; a column without a name is passed over even if it has a value.
    for (int col = 1; col < params.ColCount(); ++col)
        if (!params.Cell(col, 0).empty())
            rows.push_back(
                {ReportText(params.Cell(col, 0), kMostReportName), ReportText(params.Cell(col, 1), kMostReportName)});
    return rows;
}

StatementValues StatementValuesOf(const TExperiment& experiment, const EntryBoxes& boxes)
{
    StatementValues values;
    values.leftKind = boxes.Kind(End::Left);
    values.rightKind = boxes.Kind(End::Right);
    values.L = RealForm(experiment.L());
    values.aa = RealForm(experiment.aa());
    values.b = RealForm(experiment.b());
    values.f = experiment.Slot(SlotId::f).text();
    values.fi = experiment.Slot(SlotId::fi).text();
    values.mu = experiment.Slot(SlotId::mu).text();
    values.nu = experiment.Slot(SlotId::nu).text();
    values.Q0 = boxes.Text(Box::cmbQ0);
    values.QL = boxes.Text(Box::cmbQL);
    values.k0 = boxes.Text(Box::Editk0);
    values.kL = boxes.Text(Box::EditkL);
    values.h0 = boxes.Text(Box::Edith0);
    values.hL = boxes.Text(Box::EdithL);
    values.scheme = experiment.Scheme().Sentence();
    return values;
}

}  // namespace teplo
