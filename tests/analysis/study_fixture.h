#pragma once
// The source of a study: a new experiment's entries with some of them typed over, taken as the
// window takes them, under the point as separator.

#include "analysis/convergence_study.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/experiment_session.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace teplo::testing {

inline const std::string kPi = "3.14159265358979";

struct Entries {
    std::vector<std::pair<Box, std::string>> texts;
    int left = 0, right = 0;
};

// mustTake: every entry is expected to be taken.
inline StudySource SourceFrom(const Entries& entries, bool mustTake = true)
{
    SetDecimalSeparator('.');
    PlainParamTable params;
    InitParamTable(params);
    TExperiment experiment(params);
    PlainEntryBoxes boxes;
    NewExperimentEntries(boxes, experiment);
    for (const auto& [box, text] : entries.texts)
        boxes.SetText(box, text);
    boxes.SetKind(End::Left, entries.left);
    boxes.SetKind(End::Right, entries.right);
    const ValidationResult taken = ValidateEntries(boxes, experiment, Sender::None());
    if (mustTake) {
        EXPECT_TRUE(taken.messages.empty()) << taken.messages.front().text;
    }
    return SourceOf(boxes, params);
}

// u_t = u_xx on [0, 1] with n = 8 and Δt = 0,0025 (r = 0,16), no source; u(x,0), the exact
// solution (or none) and the ends given.
inline Entries HeatOnUnitRod(const std::string& initial, const std::string& exact,
                             std::vector<std::pair<Box, std::string>> ends, int left = 0, int right = 0)
{
    Entries entries{{{Box::Editaa, "1"},
                     {Box::Editb, "0"},
                     {Box::EditL, "1"},
                     {Box::Editn, "8"},
                     {Box::Editdeltat, "0.0025"},
                     {Box::cmbf, "0"},
                     {Box::cmbfi, initial},
                     {Box::cmbU, exact}},
                    left,
                    right};
    entries.texts.insert(entries.texts.end(), ends.begin(), ends.end());
    return entries;
}

// u = sin(πx) e^(−π²t), both ends at 0.
inline Entries DecayingSine(bool withExact)
{
    return HeatOnUnitRod("sin(" + kPi + "*x)", withExact ? "sin(" + kPi + "*x)*exp(-" + kPi + "^2*t)" : "",
                         {{Box::cmbmu, "0"}, {Box::cmbnu, "0"}});
}

// u = cos(πx/2) e^(−π²t/4): no flux at x = 0 (kind 1, Q0 = 0), 0 at x = 1.
inline Entries InsulatedEnd(bool withExact)
{
    return HeatOnUnitRod("cos(" + kPi + "*x/2)", withExact ? "cos(" + kPi + "*x/2)*exp(-" + kPi + "^2*t/4)" : "",
                         {{Box::cmbQ0, "0"}, {Box::Editk0, "1"}, {Box::cmbnu, "0"}}, 1, 0);
}

// u = e^(−λ²t) (cos λx + (2/π) sin λx), λ = π/2: exchange with a medium at 0 through h0 = 1 at
// x = 0 (kind 2), u(1, t) = (2/π) e^(−λ²t) given at x = 1.
inline Entries ExchangingEnd(bool withExact)
{
    const std::string lambda = "(" + kPi + "/2)";
    const std::string decay = "exp(-" + lambda + "^2*t)";
    const std::string initial = "cos(" + lambda + "*x)+2/" + kPi + "*sin(" + lambda + "*x)";
    return HeatOnUnitRod(initial, withExact ? decay + "*(" + initial + ")" : "",
                         {{Box::cmbQ0, "0"}, {Box::Edith0, "1"}, {Box::cmbnu, "2/" + kPi + "*" + decay}}, 2, 0);
}

}  // namespace teplo::testing
