/*
 * Parses the options of a run and carries it out: layers go to `out` as CSV rows, messages to
 * `err`, and the outcome becomes the exit status. ParseRunOptions fills RunOptions, which
 * RunExperimentFile then takes through loading, filling the entries, the optional save, the check
 * of r and the stepping. The checks that can refuse a run come before the CSV header, so a refused
 * run leaves `out` empty. A code met while computing ends the run, but rows already written stay.
 */
#include "experiment/runner.h"

#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "experiment/experiment_file.h"
#include "experiment/experiment_session.h"
#include "experiment/ini_document.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <ostream>

namespace teplo {

const char* const kRunUsage = "usage: teplo-run FILE.etp [--steps N] [--every K] [--save-to OUT.etp]";

namespace {

// The whole text must be a number: "", "+5" and "12x" fail. `value` may be overwritten even when
// the result is false, as 12 is for "12x".
bool ReadCount(const std::string& text, long long minimum, long long& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= minimum;
}

// The caption without its trailing colon, ": ", the text on one line.
void PrintMessage(std::ostream& err, std::string caption, const std::string& text)
{
    if (!caption.empty() && caption.back() == ':')
        caption.pop_back();
    std::string line = caption + ": ";
    // Line ends become blanks so that each message takes exactly one line of `err`.
    for (char c : text)
        line += c == '\n' ? ' ' : c;
    err << line << '\n';
}

// Enough digits to read back the same double, always with a point.
std::string Exact(double value)
{
    // The longest output, such as -1.7976931348623157e+308, has 24 characters, so 32 bytes hold it
    // with its terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Writes one row per node. x is computed as i * h, not summed up, so rounding does not build up
// along the layer.
void PrintLayer(std::ostream& out, long long step, const TExperiment& experiment)
{
    const std::string t = Exact(experiment.t());
    for (std::int32_t i = 0; i < experiment.GetCount(); ++i)
        out << step << ',' << t << ',' << i << ',' << Exact(i * experiment.h()) << ','
            << Exact(experiment.GetCur(i)) << '\n';
}

// The result depends on the code alone: a nonzero code without a text still stops the caller.
bool ReportCode(std::ostream& err, int code)
{
    const std::optional<std::string> text = CodeMessage(code);
    if (text)
        PrintMessage(err, kCaptionFunction, *text);
    return code != 0;
}

}  // namespace

// On false, `options` may be partly filled. A flag that lacks its value falls through to the last
// branch and is refused, as is a second file name.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--steps" && hasValue) {
            if (!ReadCount(args[++i], 0, options.steps))
                return false;
        } else if (arg == "--every" && hasValue) {
            if (!ReadCount(args[++i], 1, options.every))
                return false;
        } else if (arg == "--save-to" && hasValue) {
            options.saveTo = args[++i];
        } else if (!arg.starts_with("--") && options.file.empty()) {
            options.file = arg;
        } else {
            return false;
        }
    }
    return options.help || !options.file.empty();
}

int RunExperimentFile(const RunOptions& options, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.file, ec)) {
        err << "teplo-run: файл не найден: " << options.file << '\n';
        return kExitUsage;
    }
    IniDocument file;
    try {
        file = IniDocument::Load(options.file);
    } catch (const std::exception& e) {
        err << "teplo-run: " << e.what() << '\n';
        return kExitUsage;
    }

    PlainParamTable params;
    TExperiment experiment(params);
    PlainEntryBoxes boxes;
    for (const EntryMessage& message : OpenExperimentEntries(file, boxes, experiment, params))
        PrintMessage(err, message.caption, message.text);

    try {
        // Saving comes before the check of r, so the copy is written even when the run is then
        // refused.
        if (!options.saveTo.empty())
            SaveExperimentFile(options.saveTo, ModelToSave(experiment), boxes, params);
    } catch (const std::exception& e) {
        err << "teplo-run: " << e.what() << '\n';
        return kExitUsage;
    }

    if (RTooLarge(experiment.GetR())) {
        PrintMessage(err, kCaptionError, ConvergenceMessage());
        return kExitConvergence;
    }

    out << "step,t,i,x,u\n";
    try {
        int code = 0;
        experiment.InitLayers(code);
        if (ReportCode(err, code))
            return kExitCode;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kExitFailure;
    }
    PrintLayer(out, 0, experiment);
    for (long long step = 1; step <= options.steps; ++step) {
        int code = 0;
        experiment.NextLayer(code);
        if (ReportCode(err, code))
            return kExitCode;
        // `every` must not be 0; the parser refuses less than 1. With 10 steps and every 4, layers
        // 0, 4, 8 and 10 are printed, the last one once even when it is also a multiple.
        if (step % options.every == 0 || step == options.steps)
            PrintLayer(out, step, experiment);
    }
    return kExitOk;
}

}  // namespace teplo
