#pragma once
// What a convergence study was computed from, said in words, and what of it the entries of now no
// longer hold: one comparison for the window, which marks a result computed for earlier entries,
// and for the report, which leaves such a result out.

#include "analysis/convergence_study.h"

#include <string>
#include <vector>

namespace teplo {

// The entries the study depends on whose values differ from one source to the other, by the
// names the student knows them by, in this order: "σ", "n", "Δt", "U(x,t)", "a²", "b", "L",
// "f(x,t)", "u(x,0)", "левый конец", "правый конец", "параметры функций". Numbers are compared as
// they read, functions without their blanks; the boxes an end's kind or the time-step mode does
// not read are not compared.
std::vector<std::string> ChangedEntries(const StudySource& was, const StudySource& now);

// The study's own choices that differ: "K", "правило", "T*", and "Δt" when the first level's m does.
std::vector<std::string> ChangedChoices(const StudyPlan& was, const StudyPlan& now);

// "Результат получен для прежних значений: σ, T*."; empty when nothing changed.
std::string StaleMark(const std::vector<std::string>& changed);

// "σ = 0,5; правило «r постоянно»; T* = 1; K = 4; самая грубая сетка: n = 50, Δt = 0,0333333333333333;
// погрешность — отклонение от точного решения U(x,t)", then, where U had no value at some nodes,
// how many each level left out.
std::string StudyInputsLine(const StudyResult& study, char separator);

}  // namespace teplo
