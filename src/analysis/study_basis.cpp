#include "analysis/study_basis.h"

#include "engine/expression_text.h"
#include "engine/numbers.h"

#include <algorithm>
#include <initializer_list>

namespace teplo {
namespace {

bool SameNumber(const std::string& a, const std::string& b)
{
    const std::optional<double> x = ReadReal(a), y = ReadReal(b);
    return x && y ? *x == *y : a == b;
}

bool SameBox(const StudySource& was, const StudySource& now, Box box)
{
    const std::string a = was.boxes.Text(box), b = now.boxes.Text(box);
    return IsFunctionBox(box) ? RemoveSpaces(a) == RemoveSpaces(b) : SameNumber(a, b);
}

bool SameBoxes(const StudySource& was, const StudySource& now, std::initializer_list<Box> boxes)
{
    return std::all_of(boxes.begin(), boxes.end(), [&](Box box) { return SameBox(was, now, box); });
}

bool SameStep(const StudySource& was, const StudySource& now)
{
    if (was.boxes.DeltaTMode() != now.boxes.DeltaTMode())
        return false;
    return was.boxes.DeltaTMode() ? SameBox(was, now, Box::Editdeltat) : SameBoxes(was, now, {Box::EditT, Box::Editm});
}

// The boxes each kind of an end reads: a temperature, a flux and its conductivity, the medium's
// temperature and the exchange coefficient.
struct EndBoxes {
    End end;
    Box temperature, flux, conductivity, exchange;
};
constexpr EndBoxes kEnds[] = {{End::Left, Box::cmbmu, Box::cmbQ0, Box::Editk0, Box::Edith0},
                              {End::Right, Box::cmbnu, Box::cmbQL, Box::EditkL, Box::EdithL}};

bool SameEnd(const StudySource& was, const StudySource& now, const EndBoxes& end)
{
    const int kind = was.boxes.Kind(end.end);
    if (kind != now.boxes.Kind(end.end))
        return false;
    switch (kind) {
    case 0: return SameBox(was, now, end.temperature);
    case 1: return SameBoxes(was, now, {end.flux, end.conductivity});
    case 2: return SameBoxes(was, now, {end.flux, end.exchange});
    }
    return true;
}

bool SameParams(const PlainParamTable& was, const PlainParamTable& now)
{
    if (was.ColCount() != now.ColCount())
        return false;
    for (int col = 0; col < was.ColCount(); ++col)
        for (int row = 0; row < 2; ++row)
            if (was.Cell(col, row) != now.Cell(col, row))
                return false;
    return true;
}

void Add(std::vector<std::string>& names, bool same, const char* name)
{
    if (!same)
        names.emplace_back(name);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::vector<std::string> ChangedEntries(const StudySource& was, const StudySource& now)
{
    std::vector<std::string> names;
    Add(names, SameBox(was, now, Box::Editsigma), "σ");
    Add(names, SameBox(was, now, Box::Editn), "n");
    Add(names, SameStep(was, now), "Δt");
    Add(names, SameBox(was, now, Box::cmbU), "U(x,t)");
    Add(names, SameBox(was, now, Box::Editaa), "a²");
    Add(names, SameBox(was, now, Box::Editb), "b");
    Add(names, SameBox(was, now, Box::EditL), "L");
    Add(names, SameBox(was, now, Box::cmbf), "f(x,t)");
    Add(names, SameBox(was, now, Box::cmbfi), "u(x,0)");
    Add(names, SameEnd(was, now, kEnds[0]), "левый конец");
    Add(names, SameEnd(was, now, kEnds[1]), "правый конец");
    Add(names, SameParams(was.params, now.params), "параметры функций");
    return names;
}

std::vector<std::string> ChangedChoices(const StudyPlan& was, const StudyPlan& now)
{
    std::vector<std::string> names;
    Add(names, was.levels == now.levels, "K");
    Add(names, was.rule == now.rule, "правило");
    Add(names, was.until == now.until, "T*");
    Add(names, was.firstSteps == now.firstSteps, "Δt");
    return names;
}

std::string StaleMark(const std::vector<std::string>& changed)
{
    return changed.empty() ? std::string() : "Результат получен для прежних значений: " + Joined(changed) + ".";
}

std::string StudyInputsLine(const StudyResult& study, char separator)
{
    const StudyPlan& plan = study.plan;
    std::string line = "σ = " + RealForm(study.sigma, separator) + "; правило «" + RefinementName(plan.rule) +
                       "»; T* = " + RealForm(plan.until, separator) + "; K = " + std::to_string(plan.levels);
    if (!study.rows.empty()) {
        const StudyLevel& coarsest = study.rows.front().grid;
        line +=
            "; самая грубая сетка: n = " + std::to_string(coarsest.n) + ", Δt = " + RealForm(coarsest.dt, separator);
    }
    line += study.againstExact ? "; погрешность — отклонение от точного решения U(x,t)"
                               : "; погрешность — оценка Ричардсона по соседним уровням";
    const bool leftOut =
        std::any_of(study.rows.begin(), study.rows.end(), [](const StudyRow& row) { return row.leftOut > 0; });
    if (leftOut) {
        std::vector<std::string> counts;
        for (const StudyRow& row : study.rows)
            counts.push_back(std::to_string(row.leftOut));
        line += "; узлов, где U не вычисляется и которые не учтены, по уровням: " + Joined(counts);
    }
    return line;
}

}  // namespace teplo
