#include "runner/runner.h"

#include "analysis/scheme_comparison.h"
#include "base/text_case.h"
#include "engine/errors.h"
#include "engine/numbers.h"
#include "engine/param_table.h"
#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"
#include "experiment/layer_run.h"
#include "form/experiment_file.h"
#include "form/experiment_session.h"
#include "form/ini_document.h"
#include "form/stability.h"
#include "runner/run_outputs.h"
#include "runner/runner_convergence.h"
#include "runner/runner_csv.h"
#include "runner/runner_exact.h"
#include "runner/runner_help.h"
#include "runner/runner_system.h"
#include "runner/step_failure_line.h"
#include "runner/stop_signals.h"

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

bool HoldsExperiment(const IniDocument& file)
{
    const auto sections = ExperimentSections();
    return std::any_of(sections.begin(), sections.end(), [&](std::string_view s) { return file.HasSection(s); });
}

// Everything Open would leave unsaid or show in a window, printed; returns how much of it there was.
class OpenReport {
public:
    OpenReport(const RunOptions& options, std::ostream& err) : options_(options), err_(err) {}

    int Open(const IniDocument& file, EntryBoxes& boxes, TExperiment& experiment, ParamTable& params)
    {
        std::vector<UnreadValue> unread;
        std::vector<EntrySetting> unreadable;
        const std::vector<EntryMessage> messages = OpenExperimentEntries(file, boxes, experiment, params, &unread, [&] {
            TakeFileWeight(options_.settings, boxes, experiment);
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
        for (const EntrySetting& setting : unreadable) {
            Message(kCaptionError, kGridValueMessage, "параметр " + setting.name);
            Said(OtherSeparatorNote(setting));
        }
        for (const EntryMessage& message : messages) {
            Message(message.caption, message.text,
                    message.focus ? "поле " + std::string(EntryName(*message.focus)) : std::string());
            if (message.focus)
                Said(OtherSeparatorNote(options_.settings, *message.focus, boxes));
        }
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

    void Said(const std::optional<std::string>& note)
    {
        if (note)
            Note() << *note << '\n';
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
        case UnreadValue::Why::NotInteger: err_ << "не читается как целое число"; break;
        case UnreadValue::Why::WithoutPair: err_ << "T и m читаются только вместе"; break;
        case UnreadValue::Why::OutOfRange: err_ << "вне допустимых значений"; break;
        }
        err_ << ", взято значение по умолчанию " << QuotedInMessage(unread.taken) << '\n';
    }

    // A value no kind has leaves that end as the new window had it, with nothing read for it.
    void Kind(const EntryBoxes& boxes, End end, std::string_view section)
    {
        const int kind = boxes.Kind(end);
        if (!FindBoundaryKind(kind))
            Note() << '[' << section << "] type=" << kind << ": вид граничного условия должен быть "
                   << BoundaryKindValues() << ", условие этого конца не прочитано\n";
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

bool Save(const std::string& path, const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
          std::ostream& err)
{
    try {
        SaveExperimentFile(path, ModelToSave(experiment), boxes, params);
        return true;
    } catch (const IniWriteError&) {
        // The file was tried before: what is left is a disk that filled or went away.
        err << OutputFailure("--save-to", path, "нет доступа или места на диске") << '\n';
        return false;
    } catch (const std::exception& e) {
        err << kProgram << e.what() << '\n';
        return false;
    }
}

// The function boxes whose texts were rejected keep them, their slots what they had before.
constexpr std::pair<Box, SlotId> kFunctionSlots[] = {
    {Box::cmbf, SlotId::f},   {Box::cmbfi, SlotId::fi}, {Box::cmbmu, SlotId::mu},
    {Box::cmbQ0, SlotId::Q0}, {Box::cmbnu, SlotId::nu}, {Box::cmbQL, SlotId::QL},
};

// Rejected entries are never saved; a run that goes on with them says so, and with what it
// computes in place of each function that was rejected.
void NotSaved(const std::string& path, const TExperiment& experiment, const EntryBoxes& boxes, std::ostream& err)
{
    err << kProgram << "--save-to: записи эксперимента отклонены, файл «" << path << "» не записан\n";
    for (const auto& [box, slot] : kFunctionSlots) {
        const std::string& computed = experiment.Slot(slot).text();
        if (boxes.Text(box) != computed)
            err << kProgram << "функция " << EntryName(box) << " отклонена, вместо неё вычисляется " << EntryName(box)
                << " = " << QuotedInMessage(computed) << '\n';
    }
}

// Save writes every line whole and [Calculate] with n and dt, or T and m: a file of the
// experiment without them was most likely cut short. Said once; the run goes on as Open would.
void WarnIfCut(const IniDocument& file, std::ostream& err)
{
    if (!HoldsExperiment(file))
        return;
    const std::string_view warning = "предупреждение: ";
    if (!file.HasSection("Calculate"))
        err << kProgram << warning << "в файле нет раздела [Calculate], возможно, файл обрезан\n";
    else if (file.EndsInsideALine())
        err << kProgram << warning << "последняя строка файла не закончена, возможно, файл обрезан\n";
    else if (!file.HasKey("Calculate", "n") ||
             !(file.HasKey("Calculate", "dt") || (file.HasKey("Calculate", "T") && file.HasKey("Calculate", "m"))))
        err << kProgram << warning << "файл кончается посреди раздела [Calculate], возможно, он обрезан\n";
}

// Of a section headed again only the first is read, as Open reads it: said once of each.
void WarnOfRepeatedSections(const IniDocument& file, std::ostream& err)
{
    for (std::string_view section : RepeatedSections(file))
        err << kProgram << "предупреждение: заголовок [" << section << "] в файле повторяется: читается только первый "
            << "раздел [" << section << "], повторные со строками под ними пропущены\n";
}

// The layers to compute: up to t >= until, or a number of steps; the growth guard of an unstable
// run allowed.
LayerStops StopsOf(const RunOptions& options, const EntryBoxes& boxes, const TExperiment& experiment, std::ostream& err)
{
    LayerStops stops;
    stops.guarded = RunGuarded(experiment, boxes.Checked(Check::Unstable));
    if (options.until)
        stops.until = options.until;
    else if (options.steps)
        stops.lastLayer = *options.steps;
    else if (!boxes.DeltaTMode())
        stops.lastLayer = experiment.m();
    else {
        stops.lastLayer = 0;
        err << kProgram
            << "в режиме «Задать дельта t» без --steps и --until печатается только слой 0; "
               "больше слоёв: --steps N или --until T\n";
    }
    return stops;
}

bool OutputFailed(bool written, std::ostream& err)
{
    if (!written)
        err << kProgram << "не удалось записать результаты в стандартный вывод\n";
    return !written;
}

void ReportStepFailure(std::ostream& err, long long step, const std::optional<TExperiment::StepFailure>& failure)
{
    if (failure)
        if (const std::optional<std::string> line = StepFailureLine(step, *failure))
            err << *line << '\n';
}

// The CSV's names of the weights compared: as typed, a comma written as a point, so that the
// header stays one field a column.
std::vector<std::string> ComparedNames(const RunOptions& options)
{
    std::vector<std::string> names;
    for (const ComparedWeight& weight : options.compare) {
        std::string name = weight.text;
        std::replace(name.begin(), name.end(), ',', '.');
        names.push_back(std::move(name));
    }
    return names;
}

// Every layer computed, the printed ones written as CSV, until the stop rule, an evaluation
// code, a failure or a signal ends the run; the layers printed before the end are written whole.
// An unstable run allowed ends, with its last layer printed, once it grows past the guard. The
// schemes compared, when there are any, go with it layer for layer.
class Computation {
public:
    Computation(const RunOptions& options, const LayerStops& stops, TExperiment& experiment,
                SchemeComparison* comparison, bool unstableAllowed, std::ostream& out, std::ostream& err,
                RunResults* results)
        : options_(options), stops_(stops), experiment_(experiment), comparison_(comparison),
          unstableAllowed_(unstableAllowed), run_(experiment, stops, &StopRequested()),
          csv_(out, experiment.HasExact(), ComparedNames(options)), exact_(experiment, err), err_(err),
          results_(results)
    {
        if (comparison_)
            for (std::size_t k = 0; k < comparison_->Size(); ++k)
                compared_.push_back(&comparison_->Model(k));
    }

    int Run()
    {
        if (OutputFailed(csv_.Header(), err_))
            return kExitUsage;
        const int status = Layers();
        if (status != kExitUsage && OutputFailed(csv_.Finish(), err_))
            return kExitUsage;
        return status;
    }

private:
    int Layers()
    {
        try {
            int code = 0;
            experiment_.InitLayers(code);
            if (comparison_)
                KeepFirstCode(code, comparison_->InitLayers());
            if (ReportCode(err_, code))
                return kExitCode;
        } catch (const std::exception& e) {
            err_ << e.what() << '\n';
            return kExitFailure;
        }
        ComparedVerdict next{run_.Start(), std::nullopt};
        if (comparison_)
            comparison_->Start(stops_, unstableAllowed_);
        for (;; next = Next()) {
            const LayerVerdict& verdict = next.verdict;
            const long long step = run_.layer();
            switch (verdict.kind) {
            case LayerVerdict::Kind::Failed:
                ReportCode(err_, verdict.code);
                ReportStepFailure(err_, step, verdict.failure);
                return kExitCode;
            case LayerVerdict::Kind::Cancelled: return Interrupted(step);
            default: break;
            }
            if (const int status = Computed(step, step % options_.every == 0 || !verdict.Goes()); status != kExitOk)
                return status;
            if (verdict.kind == LayerVerdict::Kind::Grown) {
                PrintMessage(err_, kGrowthCaption, GrownMessage(next.scheme));
                return kExitUnstable;
            }
            if (verdict.kind == LayerVerdict::Kind::Reached)
                return kExitOk;
        }
    }

    ComparedVerdict Next()
    {
        return comparison_ ? comparison_->Next(run_) : ComparedVerdict{run_.Next(), std::nullopt};
    }

    std::string GrownMessage(std::optional<std::size_t> scheme) const
    {
        if (!scheme)
            return GrowthMessage(experiment_.GetR());
        const TExperiment& model = comparison_->Model(*scheme);
        return ComparedGrowthMessage(model.sigma(), model.GetR());
    }

    // The layer written when printed and told to the results; a signal ends the run after it.
    int Computed(long long step, bool printed)
    {
        const std::span<const double> exact = printed ? exact_.Now(step) : std::span<const double>();
        if (printed && OutputFailed(csv_.Layer(step, experiment_, exact, compared_), err_))
            return kExitUsage;
        if (results_)
            results_->Layer(step, experiment_, printed, exact);
        return run_.Cancelled() ? Interrupted(step) : kExitOk;
    }

    int Interrupted(long long step)
    {
        err_ << kProgram << StoppedBySignal(StopSignal(), step) << '\n';
        return kExitSignal + StopSignal();
    }

    const RunOptions& options_;
    LayerStops stops_;
    TExperiment& experiment_;
    SchemeComparison* comparison_;
    bool unstableAllowed_;
    std::vector<const TExperiment*> compared_;
    LayerRun run_;
    LayerCsv csv_;
    ExactColumns exact_;
    std::ostream& err_;
    RunResults* results_;
};

// The models of --compare, refused when a scheme is unstable at this r (unless allowed) as the
// experiment's own is, or when the entries they are made of were rejected.
int Compared(const RunOptions& options, const EntryBoxes& boxes, const ParamTable& params,
             std::unique_ptr<SchemeComparison>& comparison, std::ostream& err)
{
    if (options.compare.empty())
        return kExitOk;
    try {
        comparison = std::make_unique<SchemeComparison>(SourceOf(boxes, params), options.compare);
        comparison->CheckStable(boxes.Checked(Check::Unstable));
    } catch (const ComparisonRefused& refused) {
        if (refused.kind() == ComparisonRefused::Kind::Unstable) {
            PrintMessage(err, kCaptionError, refused.what(), "--compare " + options.compare[refused.scheme()].text);
            return kExitConvergence;
        }
        // Their messages are the experiment's own, said above.
        err << kProgram << "--compare: записи эксперимента отклонены, схемы не сравниваются\n";
        return kExitRejected;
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
int ComputeWithResults(const RunOptions& options, const LayerStops& stops, TExperiment& experiment,
                       SchemeComparison* comparison, const EntryBoxes& boxes, const ParamTable& params,
                       std::ostream& out, std::ostream& err, const MakeRunResults& makeResults)
{
    const bool allowed = boxes.Checked(Check::Unstable);
    if (!options.WantsResults())
        return Computation(options, stops, experiment, comparison, allowed, out, err, nullptr).Run();
    const std::unique_ptr<RunResults> results = makeResults ? makeResults(options) : nullptr;
    if (!results) {
        err << kProgram << "эта сборка не записывает картинки и отчёт: " << ResultFiles(options) << '\n';
        return kExitUsage;
    }
    if (!results->Prepare(err))
        return kExitUsage;
    int status = Computation(options, stops, experiment, comparison, allowed, out, err, results.get()).Run();
    if (status == kExitOk && StopSignal())
        status = kExitSignal + StopSignal();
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
    WarnIfCut(file, err);
    WarnOfRepeatedSections(file, err);

    PlainParamTable params;
    TExperiment experiment(params);
    PlainEntryBoxes boxes;
    const bool rejected = OpenReport(options, err).Open(file, boxes, experiment, params) > 0;
    if (rejected && !options.keepGoing) {
        err << kProgram << "записи эксперимента отклонены, ничего не вычислено (вычислить всё равно: --keep-going)\n";
        return kExitRejected;
    }
    if (!CheckRunOutputs(options, err))
        return kExitUsage;
    if (!options.saveTo.empty() && rejected)
        NotSaved(options.saveTo, experiment, boxes, err);
    else if (!options.saveTo.empty() && !Save(options.saveTo, experiment, boxes, params, err))
        return kExitUsage;
    if (const std::optional<std::string> weight = RefusedWeight(boxes, experiment); rejected && weight)
        err << kProgram << *weight << '\n';
    if (options.convergence)
        return RunConvergence(options, experiment, boxes, params, out, err, makeResults,
                              [&err](const std::string& caption, std::string_view text, const std::string& about) {
                                  PrintMessage(err, caption, text, about);
                              });
    if (RunRefused(experiment, boxes.Checked(Check::Unstable))) {
        PrintMessage(err, kCaptionError, ConvergenceMessage(experiment.RThreshold()));
        return kExitConvergence;
    }
    if (options.system)
        return RunSystem(*options.system, boxes, experiment, out, err,
                         [&err](const std::string& caption, std::string_view text, const std::string& about) {
                             PrintMessage(err, caption, text, about);
                         });
    std::unique_ptr<SchemeComparison> comparison;
    if (const int status = Compared(options, boxes, params, comparison, err); status != kExitOk)
        return status;
    const LayerStops stops = StopsOf(options, boxes, experiment, err);
    return ComputeWithResults(options, stops, experiment, comparison.get(), boxes, params, out, err, makeResults);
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
        return OutputFailed(static_cast<bool>(out.flush()), err) ? kExitUsage : kExitOk;
    case RunOptions::Request::Version:
        out << RunVersion(version) << '\n';
        return OutputFailed(static_cast<bool>(out.flush()), err) ? kExitUsage : kExitOk;
    case RunOptions::Request::Run: break;
    }
    const int status = RunExperimentFile(options, out, err, makeResults);
    // What a buffered stream still holds may fail only now; a failure met before was said then.
    if (out.good() && OutputFailed(static_cast<bool>(out.flush()), err))
        return status == kExitOk ? kExitUsage : status;
    return status;
}

}  // namespace teplo
