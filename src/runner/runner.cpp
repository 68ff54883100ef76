#include "runner/runner.h"

#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/experiment.h"
#include "experiment/experiment_file.h"
#include "experiment/experiment_session.h"
#include "experiment/ini_document.h"
#include "runner/runner_convergence.h"
#include "experiment/stability.h"
#include "runner/runner_csv.h"
#include "runner/runner_exact.h"
#include "runner/runner_help.h"
#include "experiment/text_case.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace teplo {
namespace {

constexpr std::string_view kProgram = "teplo-run: ";

// The caption without its trailing colon, ": ", the text on one line, then what it is about
// in brackets. A text that begins with the caption's word ("Ошибка: деление на ноль!") does
// not repeat it.
void PrintMessage(std::ostream& err, std::string caption, std::string_view text, const std::string& about = {})
{
    if (!caption.empty() && caption.back() == ':')
        caption.pop_back();
    const std::size_t word = text.find_first_of(": ");
    if (word != std::string_view::npos && SameIgnoringCase(text.substr(0, word), caption)) {
        text.remove_prefix(word);
        text.remove_prefix(std::min(text.find_first_not_of(": "), text.size()));
    }
    std::string line = caption + ": ";
    for (char c : text)
        line += c == '\n' ? ' ' : c;
    if (!about.empty())
        line += " (" + about + ")";
    err << line << '\n';
}

bool ReportCode(std::ostream& err, int code)
{
    if (const std::optional<std::string> text = CodeMessage(code))
        PrintMessage(err, kCaptionFunction, *text);
    return code != 0;
}

// Everything Open would leave unsaid or show in a window, printed; returns how much of it there was.
class OpenReport {
public:
    OpenReport(const RunOptions& options, std::ostream& err) : options_(options), err_(err) {}

    int Open(const IniDocument& file, EntryBoxes& boxes, TExperiment& experiment, ParamTable& params)
    {
        std::vector<UnreadValue> unread;
        std::vector<std::string> unreadable;
        const std::vector<EntryMessage> messages = OpenExperimentEntries(
            file, boxes, experiment, params, &unread, [&] {
                unreadable = TypeSettings(options_.settings, boxes, params);
                if (options_.unstable)
                    boxes.SetChecked(Check::Unstable, true);
            });
        if (!HoldsExperiment(file))
            Note() << "в файле нет ни одного из разделов эксперимента (" << SectionList() << ")\n";
        for (const UnreadValue& value : unread)
            Unread(value);
        Kind(boxes, End::Left, "GranicaLeft");
        Kind(boxes, End::Right, "GranicaRight");
        for (const std::string& name : unreadable)
            Message(kCaptionError, kGridValueMessage, "параметр " + name);
        for (const EntryMessage& message : messages)
            Message(message.caption, message.text,
                    message.focus ? "поле " + std::string(EntryName(*message.focus)) : std::string());
        for (const std::string& name : UnusedParameters(options_.settings, experiment))
            Note() << "--set " << name << ": это не поле, и ни одна функция эксперимента не использует параметр "
                   << name << " (поля: " << EntryNameList() << ")\n";
        return count_;
    }

private:
    void Message(const std::string& caption, std::string_view text, const std::string& about)
    {
        PrintMessage(err_, caption, text, about);
        ++count_;
    }

    std::ostream& Note()
    {
        ++count_;
        return err_ << kProgram;
    }

    static bool HoldsExperiment(const IniDocument& file)
    {
        const auto sections = ExperimentSections();
        return std::any_of(sections.begin(), sections.end(), [&](std::string_view s) { return file.HasSection(s); });
    }

    static std::string SectionList()
    {
        std::string list;
        for (std::string_view section : ExperimentSections())
            list += (list.empty() ? "[" : ", [") + std::string(section) + "]";
        return list;
    }

    // A value as long as the file allows is quoted short.
    void Unread(const UnreadValue& unread)
    {
        Note() << '[' << unread.section << "] " << unread.key << '=' << QuotedInMessage(unread.text) << ": ";
        switch (unread.why) {
        case UnreadValue::Why::NotReal:
            err_ << "не читается как число с десятичным разделителем '" << DecimalSeparator() << "'";
            break;
        case UnreadValue::Why::NotInteger:
            err_ << "не читается как целое число";
            break;
        case UnreadValue::Why::WithoutPair:
            err_ << "T и m читаются только вместе";
            break;
        case UnreadValue::Why::OutOfRange:
            err_ << "вне допустимых значений";
            break;
        }
        err_ << ", взято значение по умолчанию " << QuotedInMessage(unread.taken) << '\n';
    }

    // A kind outside 0-2 leaves that end as the new window had it, with nothing read for it.
    void Kind(const EntryBoxes& boxes, End end, std::string_view section)
    {
        const int kind = boxes.Kind(end);
        if (kind < 0 || kind > 2)
            Note() << '[' << section << "] type=" << kind
                   << ": вид граничного условия должен быть 0, 1 или 2, условие этого конца не прочитано\n";
    }

    const RunOptions& options_;
    std::ostream& err_;
    int count_ = 0;
};

bool Load(const std::string& path, IniDocument& file, std::ostream& err)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << kProgram << "файл не найден: " << path << '\n';
        return false;
    }
    try {
        file = IniDocument::Load(path);
        return true;
    } catch (const std::exception& e) {
        err << kProgram << e.what() << '\n';
        return false;
    }
}

bool Save(const std::string& path, const TExperiment& experiment, const EntryBoxes& boxes,
          const ParamTable& params, std::ostream& err)
{
    try {
        SaveExperimentFile(path, ModelToSave(experiment), boxes, params);
        return true;
    } catch (const std::exception& e) {
        err << kProgram << e.what() << '\n';
        return false;
    }
}

// The layers to compute: up to t >= until, or a number of steps.
class StopRule {
public:
    StopRule(const RunOptions& options, bool deltaTMode, const TExperiment& experiment, std::ostream& err)
        : until_(options.until)
    {
        if (options.steps) {
            steps_ = *options.steps;
        } else if (!until_ && !deltaTMode) {
            steps_ = experiment.m();
        } else if (!until_) {
            err << kProgram
                << "в режиме «Задать дельта t» без --steps и --until печатается только слой 0; "
                   "больше слоёв: --steps N или --until T\n";
        }
    }

    bool Reached(long long step, const TExperiment& experiment) const
    {
        return until_ ? experiment.t() >= *until_ : step >= steps_;
    }

private:
    std::optional<double> until_;
    long long steps_ = 0;
};

bool OutputFailed(bool written, std::ostream& err)
{
    if (!written)
        err << kProgram << "не удалось записать результаты в стандартный вывод\n";
    return !written;
}

// An unstable run allowed ends, with its last layer printed, once it grows past the guard.
int Compute(const RunOptions& options, const StopRule& stop, TExperiment& experiment, std::ostream& out,
            std::ostream& err, RunResults* results, bool guarded)
{
    LayerCsv csv(out, experiment.HasExact());
    ExactColumns exact(experiment, err);
    if (OutputFailed(csv.Header(), err))
        return kExitUsage;
    try {
        int code = 0;
        experiment.InitLayers(code);
        if (ReportCode(err, code))
            return kExitCode;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return kExitFailure;
    }
    if (OutputFailed(csv.Layer(0, experiment, exact.Now(0)), err))
        return kExitUsage;
    if (results)
        results->Layer(0, experiment, true);
    GrowthGuard guard;
    guard.Start(experiment);
    for (long long step = 1; !stop.Reached(step - 1, experiment); ++step) {
        int code = 0;
        experiment.NextLayer(code);
        if (ReportCode(err, code))
            return kExitCode;
        const bool grown = guarded && guard.Exceeded(experiment);
        const bool printed = step % options.every == 0 || stop.Reached(step, experiment) || grown;
        if (printed && OutputFailed(csv.Layer(step, experiment, exact.Now(step)), err))
            return kExitUsage;
        if (results)
            results->Layer(step, experiment, printed);
        if (grown) {
            PrintMessage(err, kGrowthCaption, GrowthMessage(experiment.GetR()));
            return kExitUnstable;
        }
    }
    return kExitOk;
}

std::string ResultFiles(const RunOptions& options)
{
    std::string files;
    for (const std::string* file : {&options.plot, &options.map, &options.report})
        if (!file->empty())
            files += (files.empty() ? "" : ", ") + *file;
    return files;
}

// The pictures and the report, when asked for, of a run that ends well.
int ComputeWithResults(const RunOptions& options, const StopRule& stop, TExperiment& experiment,
                       const EntryBoxes& boxes, const ParamTable& params, std::ostream& out, std::ostream& err,
                       const MakeRunResults& makeResults)
{
    const bool guarded = RunGuarded(experiment, boxes.Checked(Check::Unstable));
    if (!options.WantsResults())
        return Compute(options, stop, experiment, out, err, nullptr, guarded);
    const std::unique_ptr<RunResults> results = makeResults ? makeResults(options) : nullptr;
    if (!results) {
        err << kProgram << "эта сборка не записывает картинки и отчёт: " << ResultFiles(options) << '\n';
        return kExitUsage;
    }
    if (!results->Prepare(err))
        return kExitUsage;
    const int status = Compute(options, stop, experiment, out, err, results.get(), guarded);
    if (status != kExitOk) {
        err << kProgram << "вычисление не завершено, не записаны: " << ResultFiles(options) << '\n';
        return status;
    }
    return results->Write(experiment, boxes, params, err) ? kExitOk : kExitUsage;
}

}  // namespace

int RunExperimentFile(const RunOptions& options, std::ostream& out, std::ostream& err,
                      const MakeRunResults& makeResults)
{
    IniDocument file;
    if (!Load(options.file, file, err))
        return kExitUsage;

    PlainParamTable params;
    TExperiment experiment(params);
    PlainEntryBoxes boxes;
    if (OpenReport(options, err).Open(file, boxes, experiment, params) > 0 && !options.keepGoing) {
        err << kProgram << "записи эксперимента отклонены, ничего не вычислено (вычислить всё равно: --keep-going)\n";
        return kExitRejected;
    }
    if (!options.saveTo.empty() && !Save(options.saveTo, experiment, boxes, params, err))
        return kExitUsage;
    if (options.convergence)
        return RunConvergence(options, experiment, boxes, params, out, err, makeResults,
                              [&err](const std::string& caption, std::string_view text, const std::string& about) {
                                  PrintMessage(err, caption, text, about);
                              });
    if (RunRefused(experiment, boxes.Checked(Check::Unstable))) {
        PrintMessage(err, kCaptionError, ConvergenceMessage(experiment.RThreshold()));
        return kExitConvergence;
    }
    const StopRule stop(options, boxes.DeltaTMode(), experiment, err);
    return ComputeWithResults(options, stop, experiment, boxes, params, out, err, makeResults);
}

int RunCommand(const std::vector<std::string>& args, std::string_view version, std::ostream& out, std::ostream& err,
               const MakeRunResults& makeResults)
{
    RunOptions options;
    if (const std::optional<std::string> error = ParseRunOptions(args, options)) {
        err << kProgram << *error << '\n' << RunUsage() << "\nПодробнее: teplo-run --help\n";
        return kExitUsage;
    }
    if (options.separator)
        SetDecimalSeparator(options.separator);
    switch (options.request) {
    case RunOptions::Request::Help:
        out << RunHelp(DecimalSeparator());
        return kExitOk;
    case RunOptions::Request::Version:
        out << RunVersion(version) << '\n';
        return kExitOk;
    case RunOptions::Request::Run:
        break;
    }
    return RunExperimentFile(options, out, err, makeResults);
}

}  // namespace teplo
