#pragma once
// The memory a convergence study holds at once, and whether the machine has it for the study:
// checked for the whole study before its first layer, so that a study too large for the machine
// is refused with a message that says memory instead of being killed by the system half-way.

#include "analysis/convergence_study.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace teplo {

// What a study of these levels of the experiment holds at once, one level at a time: the largest
// level's two layers; the three arrays of the weighted scheme's sweep when σ > 0; U at its nodes
// when measured against U; what f, u(x,0) and U keep per node of the grid (the parts that read x
// but not t, f's once for each thread of an explicit layer); by Richardson, the values of two
// successive levels at the coarsest nodes.
std::uint64_t StudyBytes(const std::vector<StudyLevel>& levels, const TExperiment& experiment, bool againstExact);

// What a study may take now: three quarters of the memory the system has available, and of the
// address space the process may still take under its limit (ulimit -v), so that the program,
// its other experiments and the machine keep the rest; none when the system tells neither.
std::optional<std::uint64_t> StudyRoom();

// The refusal when `need` does not fit in `room`: "Недостаточно памяти для исследования
// сходимости: нужно 1,3 ГБ, а доступно 0,9 ГБ. …"; none when it fits or the room is not known.
std::optional<std::string> MemoryRefusal(std::uint64_t need, std::optional<std::uint64_t> room);

// Both for the levels, with the room of now.
std::optional<std::string> StudyMemoryRefusal(const std::vector<StudyLevel>& levels, const TExperiment& experiment,
                                              bool againstExact);

}  // namespace teplo
