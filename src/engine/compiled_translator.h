#pragma once
// The translation of a postfix program into a CompiledProgram: which value each token
// becomes, decided as SubstituteValues decides it, the stack program up to the first
// operator or function short of operands, and its largest subexpressions free of the
// node variable split off as programs of their own, evaluated once per layer; the
// largest that depend on the node variable but not on the time variable are split off
// as well, to be kept per node while the time alone changes. A time variable not among
// varNames (or empty) leaves every part that reads the node variable to be kept.

#include "engine/compiled_program.h"
#include "engine/containers.h"

#include <string>
#include <string_view>
#include <vector>

namespace teplo::compiled {

CompiledProgram Translate(const TMyQueue& postfix, const std::vector<std::string>& varNames,
                          std::string_view nodeVariable, std::string_view timeVariable);

}  // namespace teplo::compiled
