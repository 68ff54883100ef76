#include "runner/run_outputs.h"

#include "form/ini_document.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>

namespace teplo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "teplo-run: ";

// One row for every option that names a file the run writes.
struct OutputRow {
    std::string_view option;
    std::string RunOptions::*path;
};
constexpr std::array<OutputRow, 4> kOutputs{{
    {"--save-to", &RunOptions::saveTo},
    {"--plot", &RunOptions::plot},
    {"--map", &RunOptions::map},
    {"--report", &RunOptions::report},
}};

// Whether a new file can be made in the folder: one is made beside the target, as the writers
// make theirs before they rename it over the target, and taken away.
bool FolderTakesFiles(const fs::path& target)
{
    static std::mt19937_64 random{std::random_device{}()};
    std::error_code ec;
    fs::path trial;
    do {
        trial = target;
        trial += ".~" + std::to_string(random()) + ".tmp";
    } while (fs::exists(trial, ec));
    std::FILE* file = std::fopen(trial.c_str(), "wbx");
    if (!file)
        return false;
    std::fclose(file);
    fs::remove(trial, ec);
    return true;
}

// Why the file cannot be written; empty when it can.
std::string_view Fault(const fs::path& target)
{
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (ec && status.type() != fs::file_type::not_found)
        return "нет доступа";
    if (fs::is_directory(status))
        return "это папка";
    // A FIFO or a device would not be replaced but fed, or replaced by a plain file.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "это не обычный файл";
    if (!fs::is_directory(target.parent_path(), ec))
        return "нет такой папки";
    // Opened to append, not written: the file stays as it is.
    if (fs::exists(status) && !std::ofstream(target, std::ios::app))
        return "нет доступа на запись";
    if (!FolderTakesFiles(target))
        return "нет доступа или места на диске";
    return {};
}

// Two files that exist are the same when their device and inode are; a file not there yet is
// named by its canonical path. Both are where the bytes would go: the writers follow a link, or a
// chain of them, to the file it ends at, there or not yet.
bool SameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    return a == b;
}

std::string Named(std::string_view option, const std::string& path) { return std::string(option) + " «" + path + "»"; }

}  // namespace

std::vector<RunOutput> RunOutputs(const RunOptions& options)
{
    std::vector<RunOutput> outputs;
    for (const OutputRow& row : kOutputs)
        if (!(options.*row.path).empty())
            outputs.push_back({row.option, options.*row.path});
    return outputs;
}

std::string OutputFailure(std::string_view option, const std::string& path, std::string_view reason)
{
    return std::string(kProgram) + std::string(option) + ": не удалось записать файл «" + path +
           "»: " + std::string(reason) + ".";
}

bool CheckRunOutputs(const RunOptions& options, std::ostream& err)
{
    const std::vector<RunOutput> outputs = RunOutputs(options);
    const fs::path input = FinalTarget(options.file);
    std::vector<fs::path> targets;
    bool writable = true;
    for (const RunOutput& output : outputs) {
        targets.push_back(FinalTarget(output.path));
        const fs::path& target = targets.back();
        std::string said;
        if (const std::string_view fault = Fault(target); !fault.empty()) {
            said = OutputFailure(output.option, output.path, fault);
        } else if (output.option != "--save-to" && SameFile(target, input)) {
            said = std::string(kProgram) + Named(output.option, output.path) + " — это файл эксперимента «" +
                   options.file + "»: он был бы заменён.";
        } else {
            for (std::size_t k = 0; k + 1 < targets.size() && said.empty(); ++k)
                if (SameFile(target, targets[k]))
                    said = std::string(kProgram) + Named(outputs[k].option, outputs[k].path) + " и " +
                           Named(output.option, output.path) + " — один и тот же файл: каждому нужен свой.";
        }
        if (!said.empty()) {
            err << said << '\n';
            writable = false;
        }
    }
    return writable;
}

}  // namespace teplo
