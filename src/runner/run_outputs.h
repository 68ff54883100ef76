#pragma once
// The files a run writes besides its CSV, checked together before anything is computed or
// written: each must be a regular file the user may write, or a new one in a folder that takes
// it, and no two of them, nor one of them and the experiment file, may be the same file.

#include "runner/runner_options.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

// An output asked for, named by its option in what is said of it.
struct RunOutput {
    std::string_view option;  // "--plot"
    std::string path;
};

// The outputs the options ask for, in the order of the option table.
std::vector<RunOutput> RunOutputs(const RunOptions& options);

// False, with every output that cannot be written named on `err` with the reason, one line
// each. --save-to may name the experiment file itself: it is replaced whole, as Save does.
bool CheckRunOutputs(const RunOptions& options, std::ostream& err);

// "teplo-run: --plot: не удалось записать файл «p.png»: нет такой папки."
std::string OutputFailure(std::string_view option, const std::string& path, std::string_view reason);

}  // namespace teplo
