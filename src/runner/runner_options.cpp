#include "runner/runner_options.h"

#include "engine/numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <initializer_list>

namespace teplo {
namespace {

// Reads the whole text as a decimal integer of at least minimum, or returns nothing. from_chars
// takes no leading space or plus sign and reports overflow and empty text through ec. It stops at
// the first character it can't use, so the ptr test is what rejects "12x" and "1.5".
std::optional<long long> Count(std::string_view text, long long minimum)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < minimum)
        return std::nullopt;
    return value;
}

bool TakeSteps(std::string_view value, RunOptions& options)
{
    options.steps = Count(value, 0);
    return options.steps.has_value();
}

bool TakeEvery(std::string_view value, RunOptions& options)
{
    const std::optional<long long> every = Count(value, 1);
    // The 0 only fills the field when the value was rejected; the false returned then ends the
    // parsing with an error.
    options.every = every.value_or(0);
    return every.has_value();
}

// A time on the command line reads with either separator, whatever the locale.
bool TakeUntil(std::string_view value, RunOptions& options)
{
    options.until = ParseReal(value, {.anySeparator = true});
    return options.until && *options.until >= 0;
}

bool TakeSetting(std::string_view value, RunOptions& options)
{
    // Splits at the first equals sign, so the value may hold more of them: "f=a=b" gives the name
    // f and the value "a=b". An empty value is accepted, an empty name is not.
    const std::size_t equals = value.find('=');
    if (equals == 0 || equals == std::string_view::npos)
        return false;
    options.settings.push_back({std::string(value.substr(0, equals)), std::string(value.substr(equals + 1))});
    return true;
}

bool TakeSaveTo(std::string_view value, RunOptions& options)
{
    options.saveTo = value;
    return !value.empty();
}

// By the name's suffix in any letter case, as the pictures and the report are written.
bool EndsWithSuffix(std::string_view path, std::initializer_list<std::string_view> suffixes)
{
    // The last dot counts only if no slash follows it: in "out.d/plot" it belongs to a directory
    // and the name has no suffix.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return false;
    std::string suffix(path.substr(dot + 1));
    // tolower is undefined for negative values, which the bytes of a UTF-8 name can be where char
    // is signed, hence the unsigned char. The suffixes passed in must be lower case.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(suffixes.begin(), suffixes.end(), suffix) != suffixes.end();
}

bool TakePicture(std::string_view value, std::string& path)
{
    path = value;
    return EndsWithSuffix(value, {"png", "svg"});
}

bool TakePlot(std::string_view value, RunOptions& options) { return TakePicture(value, options.plot); }
bool TakeMap(std::string_view value, RunOptions& options) { return TakePicture(value, options.map); }

bool TakeReport(std::string_view value, RunOptions& options)
{
    options.report = value;
    return EndsWithSuffix(value, {"pdf"});
}

bool TakeSeparator(std::string_view value, RunOptions& options)
{
    if (value != "," && value != ".")
        return false;
    options.separator = value.front();
    return true;
}

bool TakeConvergence(std::string_view value, RunOptions& options)
{
    const std::optional<long long> levels = Count(value, kLeastStudyLevels);
    if (!levels || *levels > kMostStudyLevels)
        return false;
    options.convergence = static_cast<int>(*levels);
    return true;
}

bool TakeRefine(std::string_view value, RunOptions& options)
{
    constexpr std::pair<std::string_view, Refinement> kRules[] = {
        {"r", Refinement::KeepR}, {"dt-h", Refinement::DtWithH}, {"dt", Refinement::DtOnly}};
    for (const auto& [name, rule] : kRules)
        if (value == name) {
            options.refine = rule;
            return true;
        }
    return false;
}

bool TakeSystem(std::string_view value, RunOptions& options)
{
    options.system = Count(value, 1);
    return options.system.has_value();
}

bool TakeKeepGoing(std::string_view, RunOptions& options)
{
    options.keepGoing = true;
    return true;
}

bool TakeUnstable(std::string_view, RunOptions& options)
{
    options.unstable = true;
    return true;
}

// A weight reads with either separator, whatever the locale, as a time does.
bool TakeCompare(std::string_view value, RunOptions& options)
{
    const std::optional<double> sigma = ParseReal(value, {.anySeparator = true});
    if (!sigma || !(*sigma >= 0 && *sigma <= 1))
        return false;
    options.compare.push_back({*sigma, std::string(value)});
    return true;
}

bool TakeHelp(std::string_view, RunOptions& options)
{
    options.request = RunOptions::Request::Help;
    return true;
}

bool TakeVersion(std::string_view, RunOptions& options)
{
    options.request = RunOptions::Request::Version;
    return true;
}

const std::array<RunOption, 17> kOptions{{
    {"--steps", "", "N", "целое число не меньше 0", false, true, TakeSteps,
     "вычислить N шагов по времени после начального слоя"},
    {"--until", "", "T", "число не меньше 0 (с точкой или запятой)", false, true, TakeUntil,
     "считать, пока время t модели не достигнет T: последним печатается первый слой с t >= T"},
    {"--every", "", "K", "целое число не меньше 1", false, true, TakeEvery,
     "печатать каждый K-й слой (по умолчанию 1); слой 0 и последний печатаются всегда"},
    {"--set", "", "ИМЯ=ЗНАЧЕНИЕ", "ИМЯ=ЗНАЧЕНИЕ с непустым именем", true, true, TakeSetting,
     "после открытия ввести ЗНАЧЕНИЕ в поле ИМЯ, как в окне эксперимента, до проверки записей; "
     "можно повторять"},
    {"--keep-going", "", "", "", false, true, TakeKeepGoing,
     "вычислять и тогда, когда записи эксперимента отклонены (без него код 6 и ничего не вычислено)"},
    {"--save-to", "", "ВЫХОД.etp", "имя файла", false, true, TakeSaveTo,
     "записать открытый эксперимент (с --set) в файл, как команда «Сохранить»; отклонённые записи не "
     "сохраняются"},
    {"--plot", "", "ГРАФИК.png", "имя файла .png или .svg", false, true, TakePlot,
     "нарисовать напечатанные слои одним графиком, как окно: кривая на слой (больше 12 — 12, выбранных "
     "равномерно, с первым и последним), легенда t, подписи осей; PNG 800×500 точек или SVG, по расширению"},
    {"--map", "", "КАРТА.png", "имя файла .png или .svg", false, true, TakeMap,
     "нарисовать карту u(x,t) всех вычисленных слоёв: x вправо, t вниз, цвет по u со шкалой; PNG 800×600 "
     "точек или SVG; слоёв больше, чем помещается в 64 МБ, — хранятся равномерно прореженные, первый и "
     "последний всегда"},
    {"--report", "", "ОТЧЁТ.pdf", "имя файла .pdf", false, true, TakeReport,
     "записать отчёт о лабораторной работе (PDF): постановка задачи из opt/Problem.rtf со значениями "
     "эксперимента, его параметры, график напечатанных слоёв, карта u(x,t) и таблица u в 11 узлах "
     "каждого напечатанного слоя (больше 100 — 100, выбранных равномерно)"},
    {"--separator", "", ",|.", "запятая , или точка .", false, true, TakeSeparator,
     "десятичный разделитель, с которым читаются числа файла и значения --set, какова бы ни была локаль "
     "(без него — разделитель локали)"},
    {"--convergence", "", "K", "целое число от 3 до 6", false, true, TakeConvergence,
     "вместо слоёв исследовать сходимость: вычислить эксперимент на K сетках до одного времени T* (--until) и "
     "напечатать строку «# вычислено для …» и таблицу level,n,h,dt,layers,err_max,err_l2,ratio,order "
     "(по оценке Ричардсона — est_err_max,est_err_l2; см. ниже)"},
    {"--refine", "", "ПРАВИЛО", "r, dt-h или dt", false, true, TakeRefine,
     "как --convergence измельчает сетку от уровня к уровню: r — r постоянно (n вдвое, Δt вчетверо; по "
     "умолчанию), dt-h — Δt ∝ h (n и Δt вдвое; только при σ >= 0,5), dt — только Δt (n прежнее, Δt вдвое)"},
    {"--unstable", "", "", "", false, true, TakeUnstable,
     "считать и тогда, когда r >= r* схемы (без него код 3 и ничего не вычислено), как с флажком «Разрешить "
     "неустойчивый расчёт»; как только max |u| слоя превысит 10^6 max |u| начального слоя, вычисление "
     "кончается этим слоем с кодом 7"},
    {"--compare", "", "σ", "число от 0 до 1 (с точкой или запятой)", true, true, TakeCompare,
     "вычислять рядом со схемой эксперимента схему с весом σ из тех же записей, слой в слой, и печатать в CSV "
     "столбец u@σ (и err@σ с точным решением), σ — как задан, запятая как точка; можно задать один или два раза. "
     "Неустойчивая при этом r схема отклоняется (код 3), с --unstable считается под своим ограничителем роста"},
    {"--system", "", "K", "целое число не меньше 1", false, true, TakeSystem,
     "вместо слоёв напечатать систему слоя K (n не больше 1000): i,lower,diag,upper,rhs,alpha,beta,u,residual — "
     "строка узла lower·u′ᵢ₋₁ + diag·u′ᵢ + upper·u′ᵢ₊₁ = rhs, коэффициенты прогонки u′ᵢ = αᵢ·u′ᵢ₊₁ + βᵢ, значение "
     "слоя и невязка строки; для σ = 0 — строка u′ᵢ = rhs формулы каждого узла"},
    {"--help", "-h", "", "", false, false, TakeHelp, "показать эту справку"},
    {"--version", "", "", "", false, false, TakeVersion, "показать версию"},
}};

// Returns a pointer into kOptions, so two lookups of one option give the same address, which the
// check for repeated options relies on. Without the test for an empty alias, an empty name would
// match the first row that has none.
const RunOption* FindOption(std::string_view name)
{
    const auto it = std::find_if(kOptions.begin(), kOptions.end(), [name](const RunOption& option) {
        return option.name == name || (!option.alias.empty() && option.alias == name);
    });
    return it == kOptions.end() ? nullptr : &*it;
}

std::string Given(std::string_view value)
{
    return value.empty() ? "задана пустая строка" : "задано " + std::string(value);
}

class Parser {
public:
    Parser(const std::vector<std::string>& args, RunOptions& options) : args_(args), options_(options) {}

    std::optional<std::string> Run()
    {
        bool optionsEnd = false;
        for (next_ = 0; next_ < args_.size() && options_.request == RunOptions::Request::Run;) {
            const std::string& arg = args_[next_++];
            std::optional<std::string> error;
            if (!optionsEnd && arg == "--")
                optionsEnd = true;
            else if (!optionsEnd && arg.size() > 1 && arg[0] == '-')
                error = Option(arg);
            else
                error = File(arg);
            if (error)
                return error;
        }
        if (options_.request != RunOptions::Request::Run)
            return std::nullopt;
        if (options_.steps && options_.until)
            return "--until и --steps вместе не задаются: нужно одно из двух";
        if (std::optional<std::string> error = StudyConflict())
            return error;
        if (std::optional<std::string> error = CompareConflict())
            return error;
        if (std::optional<std::string> error = SystemConflict())
            return error;
        if (options_.file.empty())
            return "не задан файл эксперимента ФАЙЛ.etp";
        return std::nullopt;
    }

private:
    std::optional<std::string> Option(const std::string& arg)
    {
        // Only the first equals sign separates: "--set=L=5" gives the name "--set" and the value
        // "L=5". Without one, equals is npos and substr returns the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const RunOption* option = FindOption(name);
        if (!option)
            return "неизвестный параметр " + name;
        if (!option->repeatable && std::find(seen_.begin(), seen_.end(), option) != seen_.end())
            return std::string(option->name) + ": задан дважды";
        seen_.push_back(option);
        if (option->value.empty()) {
            if (equals != std::string::npos)
                return std::string(option->name) + ": значение не нужно, " + Given(arg.substr(equals + 1));
            // The result can be ignored, as the take functions of the four switches always return
            // true.
            option->take({}, options_);
            return std::nullopt;
        }
        // The next argument is taken as it stands, even when it starts with a dash: "--steps
        // --help" fails as a bad number and shows no help. Advancing next_ here keeps Run from
        // reading the value again as a file.
        std::string value;
        if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (next_ < args_.size())
            value = args_[next_++];
        else
            return Expected(*option, "значение не задано");
        if (!option->take(value, options_))
            return Expected(*option, Given(value));
        return std::nullopt;
    }

    bool Seen(std::string_view name) const
    {
        return std::any_of(seen_.begin(), seen_.end(),
                           [name](const RunOption* option) { return option->name == name; });
    }

    // The study prints its table, not layers, and maps no run.
    std::optional<std::string> StudyConflict() const
    {
        if (!options_.convergence)
            return Seen("--refine") ? std::optional<std::string>("--refine задаётся только вместе с --convergence")
                                    : std::nullopt;
        for (std::string_view name : {"--steps", "--every", "--map"})
            if (Seen(name))
                return std::string(name) + " не задаётся вместе с --convergence: исследование печатает таблицу "
                                           "уровней, а не слои";
        // A study's orders mean something only on stable levels of accepted entries.
        if (options_.unstable)
            return std::string("--unstable не задаётся вместе с --convergence: исследование считает только уровни "
                               "с r < r*, неустойчивый уровень порядка не даёт");
        if (options_.keepGoing)
            return std::string("--keep-going не задаётся вместе с --convergence: исследование считает только "
                               "принятые записи эксперимента");
        if (options_.until && !(*options_.until > 0))
            return std::string("--until: для --convergence нужно время T* больше 0");
        return std::nullopt;
    }

    // Two weights at most, each once, and no comparison in a study of grids.
    std::optional<std::string> CompareConflict() const
    {
        const std::vector<ComparedWeight>& weights = options_.compare;
        if (weights.empty())
            return std::nullopt;
        if (options_.convergence)
            return std::string("--compare не задаётся вместе с --convergence: исследование сравнивает сетки одной "
                               "схемы, а не схемы");
        if (weights.size() > kMostComparedWeights)
            return std::string("--compare: задаётся не больше двух раз");
        if (weights.size() == 2 && weights[0].sigma == weights[1].sigma)
            return "--compare: вес " + weights[1].text + " задан дважды (" + weights[0].text + ")";
        return std::nullopt;
    }

    // The system of one layer is printed in place of the layers, their pictures and the study.
    std::optional<std::string> SystemConflict() const
    {
        if (!options_.system)
            return std::nullopt;
        for (std::string_view name :
             {"--steps", "--until", "--every", "--plot", "--map", "--report", "--convergence", "--compare"})
            if (Seen(name))
                return std::string(name) + " не задаётся вместе с --system: печатается система одного слоя, а не слои";
        return std::nullopt;
    }

    static std::string Expected(const RunOption& option, const std::string& given)
    {
        return std::string(option.name) + ": нужно " + std::string(option.expected) + ", " + given;
    }

    std::optional<std::string> File(const std::string& arg)
    {
        if (!options_.file.empty())
            return "лишний аргумент " + arg + ": файл эксперимента уже задан (" + options_.file + ")";
        options_.file = arg;
        return std::nullopt;
    }

    const std::vector<std::string>& args_;
    RunOptions& options_;
    std::size_t next_ = 0;
    std::vector<const RunOption*> seen_;
};

}  // namespace

std::span<const RunOption> RunOptionTable() { return kOptions; }

// On an error, options keeps whatever was stored before it, possibly the rejected value too, so
// its fields are fit for use only after nullopt.
std::optional<std::string> ParseRunOptions(const std::vector<std::string>& args, RunOptions& options)
{
    return Parser(args, options).Run();
}

}  // namespace teplo
