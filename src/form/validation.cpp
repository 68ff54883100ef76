#include "form/validation.h"

#include "base/text_case.h"
#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "experiment/boundary_kinds.h"
#include "experiment/experiment.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace teplo {
namespace {

// An entry text that does not read as its number.
struct Unreadable : std::runtime_error {
    Unreadable() : std::runtime_error("unreadable entry") {}
};

// Reading an entry as the type of its field, and showing the field back.
template <class Value>
Value ReadEntry(const std::string& text)
{
    std::optional<Value> value;
    if constexpr (std::is_same_v<Value, double>)
        value = ReadReal(text);
    else
        value = ReadInt32(text);
    if (!value)
        throw Unreadable();
    return *value;
}

std::string ShowValue(double value) { return RealForm(value); }
std::string ShowValue(std::int32_t value) { return std::to_string(value); }

// One edit box: read, hand to the setter, show back what the model stored.
struct EditEntry {
    Box box;
    void (*take)(TExperiment&, const std::string&);
    std::string (*shown)(const TExperiment&);
    const char* message;
};

template <auto Setter, auto Field>
constexpr EditEntry Entry(Box box, const char* message)
{
    using Value = std::invoke_result_t<decltype(Field), const TExperiment&>;
    return {box, [](TExperiment& e, const std::string& text) { (e.*Setter)(ReadEntry<Value>(text)); },
            [](const TExperiment& e) { return ShowValue((e.*Field)()); }, message};
}

#define TEPLO_FIX "\nИсправьте, пожалуйста."
const std::array<EditEntry, 11> kEditEntries{
    Entry<&TExperiment::SetAa, &TExperiment::aa>(
        Box::Editaa, "Недопустимое значение коэффициента температуропроводимости." TEPLO_FIX),
    Entry<&TExperiment::SetB, &TExperiment::b>(Box::Editb, "Недопустимое значение коэффициента теплообмена." TEPLO_FIX),
    Entry<&TExperiment::SetL, &TExperiment::L>(Box::EditL, "Недопустимое значение длины стержня." TEPLO_FIX),
    Entry<&TExperiment::SetN, &TExperiment::n>(Box::Editn, "Недопустимое значение параметра n." TEPLO_FIX),
    Entry<&TExperiment::SetT, &TExperiment::T>(Box::EditT, "Недопустимое значение общего времени счета T." TEPLO_FIX),
    Entry<&TExperiment::SetM, &TExperiment::m>(Box::Editm, "Недопустимое значение параметра m." TEPLO_FIX),
    Entry<&TExperiment::SetDt, &TExperiment::dt>(Box::Editdeltat,
                                                 "Недопустимое значение приращения времени при расчете." TEPLO_FIX),
    Entry<&TExperiment::SetK0, &TExperiment::k0>(
        Box::Editk0, "Недопустимое значение коэффициента теплопроводности на левом конце стержня." TEPLO_FIX),
    Entry<&TExperiment::SetKL, &TExperiment::kL>(
        Box::EditkL, "Недопустимое значение коэффициента теплопроводности на правом конце стержня." TEPLO_FIX),
    Entry<&TExperiment::SetH0, &TExperiment::h0>(
        Box::Edith0, "Недопустимое значение коэффициента теплообмена на левом конце стержня." TEPLO_FIX),
    Entry<&TExperiment::SetHL, &TExperiment::hL>(
        Box::EdithL, "Недопустимое значение коэффициента теплообмена на правом конце стержня." TEPLO_FIX),
};

// The weight of the scheme is refused outside [0; 1] as a text that does not read.
void TakeSigma(TExperiment& e, const std::string& text)
{
    if (!e.SetSigma(ReadEntry<double>(text)))
        throw Unreadable();
}

const EditEntry kSigmaEntry{Box::Editsigma, TakeSigma, [](const TExperiment& e) { return ShowValue(e.sigma()); },
                            "Недопустимое значение веса σ разностной схемы (допустимы значения от 0 до 1)." TEPLO_FIX};
#undef TEPLO_FIX

const EditEntry& EditEntryOf(Box box)
{
    if (box == kSigmaEntry.box)
        return kSigmaEntry;
    return kEditEntries[static_cast<std::size_t>(box)];
}

// One function box: its compile operation and the slot whose display text it shows.
struct FunctionEntry {
    Box box;
    std::string (TExperiment::*compile)(std::string_view);
    SlotId slot;
};

// Steps 13-18 in their order.
constexpr std::array<FunctionEntry, 6> kFunctionEntries{{
    {Box::cmbf, &TExperiment::SetFuncF, SlotId::f},
    {Box::cmbfi, &TExperiment::SetFuncFi, SlotId::fi},
    {Box::cmbmu, &TExperiment::SetFuncMu, SlotId::mu},
    {Box::cmbQ0, &TExperiment::SetFuncQ0, SlotId::Q0},
    {Box::cmbnu, &TExperiment::SetFuncNu, SlotId::nu},
    {Box::cmbQL, &TExperiment::SetFuncQL, SlotId::QL},
}};

class Routine {
public:
    Routine(EntryBoxes& boxes, TExperiment& experiment, Sender sender, ValidationReport& report)
        : boxes_(boxes), experiment_(experiment), sender_(sender), report_(report)
    {
    }

    void Run()
    {
        Edit(Box::Editaa);
        Edit(Box::Editb);
        Length();
        Edit(Box::Editn);
        if (boxes_.DeltaTMode()) {
            Edit(Box::Editdeltat);
        } else {
            Edit(Box::EditT);
            Edit(Box::Editm);
        }
        Edit(Box::Editsigma);
        for (Box box : {Box::Editk0, Box::EditkL, Box::Edith0, Box::EdithL})
            Edit(box);
        Kind(End::Left, Sender::Kind::KindLeft);
        Kind(End::Right, Sender::Kind::KindRight);
        report_.R(FormatR(experiment_.GetR()));
        for (const FunctionEntry& entry : kFunctionEntries)
            Function(entry);
        Exact();
    }

private:
    bool Runs(Box box) const
    {
        return sender_.kind == Sender::Kind::None || (sender_.kind == Sender::Kind::Entry && sender_.box == box);
    }

    void Report(const char* caption, std::string text, Box focus)
    {
        report_.Message({caption, std::move(text), focus});
    }

    // Returns whether the entry was taken.
    bool TakeEdit(const EditEntry& entry)
    {
        try {
            entry.take(experiment_, boxes_.Text(entry.box));
            boxes_.SetText(entry.box, entry.shown(experiment_));
            return true;
        } catch (const LayerAllocationError& e) {
            // A value the model would take, were there memory for it.
            Report(kCaptionError, e.what(), entry.box);
            return false;
        } catch (const std::exception&) {
            Report(kCaptionError, entry.message, entry.box);
            return false;
        }
    }

    void Edit(Box box)
    {
        if (Runs(box))
            TakeEdit(EditEntryOf(box));
    }

    // The length step also sets the range anchors from the extremes of u(x,0).
    void Length()
    {
        if (!Runs(Box::EditL) || !TakeEdit(EditEntryOf(Box::EditL)))
            return;
        std::optional<double> lo = Extreme(&TExperiment::MinFi);
        std::optional<double> hi = lo ? Extreme(&TExperiment::MaxFi) : std::nullopt;
        if (!hi)
            return;
        if (*lo == *hi) {
            *lo -= 1;
            *hi += 1;
        }
        report_.Anchors({0, *lo, experiment_.L(), *hi});
    }

    // An extreme of u(x,0), its code reported before the next step; a failure it raises is
    // reported as a bad length, and nothing is answered.
    std::optional<double> Extreme(double (TExperiment::*extreme)(int&))
    {
        int code = 0;
        double value = 0;
        try {
            value = (experiment_.*extreme)(code);
        } catch (const std::exception&) {
            Report(kCaptionError, EditEntryOf(Box::EditL).message, Box::EditL);
            return std::nullopt;
        }
        if (const std::optional<std::string> text = CodeMessage(code))
            Report(kCaptionFunction, *text, Box::cmbfi);
        return value;
    }

    void Kind(End end, Sender::Kind senderKind)
    {
        if (sender_.kind != Sender::Kind::None && sender_.kind != senderKind)
            return;
        const int kind = boxes_.Kind(end);
        if (!FindBoundaryKind(kind))
            return;
        if (end == End::Left)
            experiment_.SetTypeLeft(static_cast<std::uint8_t>(kind));
        else
            experiment_.SetTypeRight(static_cast<std::uint8_t>(kind));
    }

    void Function(const FunctionEntry& entry)
    {
        if (!Runs(entry.box))
            return;
        const std::string message = (experiment_.*entry.compile)(boxes_.Text(entry.box));
        if (!message.empty()) {
            Report(kCaptionFunction, message, entry.box);
            return;
        }
        const std::string& text = experiment_.Slot(entry.slot).text();
        boxes_.SetText(entry.box, text);
        if (!ContainsIgnoringCase(boxes_.History(entry.box), text))
            boxes_.InsertHistory(entry.box, 0, text);
    }

    // The exact solution, after the steps of the problem: a box left blank gives none, silently.
    void Exact()
    {
        if (!Runs(Box::cmbU))
            return;
        if (RemoveSpaces(boxes_.Text(Box::cmbU)).empty()) {
            experiment_.ClearExact();
            if (!boxes_.Text(Box::cmbU).empty())
                boxes_.SetText(Box::cmbU, "");
            return;
        }
        Function({Box::cmbU, &TExperiment::SetFuncU, SlotId::U});
    }

    EntryBoxes& boxes_;
    TExperiment& experiment_;
    Sender sender_;
    ValidationReport& report_;
};

}  // namespace

void ValidateEntries(EntryBoxes& boxes, TExperiment& experiment, Sender sender, ValidationReport& report)
{
    Routine(boxes, experiment, sender, report).Run();
}

ValidationResult ValidateEntries(EntryBoxes& boxes, TExperiment& experiment, Sender sender)
{
    ValidationResult result;
    ValidateEntries(boxes, experiment, sender, result);
    return result;
}

std::optional<std::string> CodeMessage(int code)
{
    switch (code) {
    case 1: return "Ошибка: деление на ноль!";
    case 2: return "Неверный аргумент функции!";
    case 3: return "Выражение содержит синтаксическую ошибку!";
    case 4: return "Ошибка: 0 в степени 0!";
    default: return std::nullopt;
    }
}

std::string FormatR(double r)
{
    // "%10.5lf" as in the C locale whatever locale the program runs in: a window's
    // application object sets the C library's locale from the environment.
    char digits[400];
    const char* const end = std::to_chars(digits, digits + sizeof digits, r, std::chars_format::fixed, 5).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    return std::string(text.size() < 10 ? 10 - text.size() : 0, ' ') + std::string(text);
}

bool RTooLarge(double r) { return RTooLarge(r, kConvergenceThreshold); }

bool RTooLarge(double r, double threshold) { return !std::isinf(threshold) && !(r < threshold); }

std::string ConvergenceMessage() { return ConvergenceMessage(kConvergenceThreshold); }

std::string ConvergenceMessage(double rStar)
{
    const std::string threshold = RealForm(rStar);
    return "При заданных значениях параметров расчета величина коэффициента\nсходимости "
           "численного метода (r) превысила пороговое значение " +
           threshold + ".\nМетод сходится при r < " + threshold + ".\nИзмените параметры расчета, пожалуйста.";
}

RangeAnchors CreationAnchors(TExperiment& experiment)
{
    int code = 0;
    const double lo = experiment.MinFi(code);
    const double hi = experiment.MaxFi(code);
    return {-0.2, lo, experiment.L(), hi};
}

void InitEntries(EntryBoxes& boxes, const TExperiment& experiment)
{
    for (const EditEntry& entry : kEditEntries)
        boxes.SetText(entry.box, entry.shown(experiment));
    boxes.SetText(kSigmaEntry.box, kSigmaEntry.shown(experiment));
    const std::string sep(1, DecimalSeparator());
    const std::string six = "0" + sep + "6";
    boxes.SetText(Box::cmbf, six);
    boxes.SetText(Box::cmbfi, "0" + sep + "3*sin(3" + sep + "14*x/l)+0" + sep + "1*x+0" + sep + "1");
    for (Box box : {Box::cmbmu, Box::cmbnu, Box::cmbQ0, Box::cmbQL})
        boxes.SetText(box, six);
}

bool GridValueReads(const std::string& text) { return ReadReal(text).has_value(); }

std::string GridResetValue() { return std::string("0") + DecimalSeparator() + "0"; }

KindVisibility KindControls(End end, int kind)
{
    const BoundaryKindTraits* traits = FindBoundaryKind(kind);
    if (!traits)
        return {};
    // Per end: the label and box of each function the kinds read (the given temperature, the
    // flux or medium temperature), of each coefficient (the conductivity, the heat exchange),
    // and the "..." button.
    struct Control {
        const char *label, *box;
    };
    struct Names {
        Control functions[2], coefficients[2];
        const char* button;
    };
    static constexpr Names kLeft{
        {{"Image13", "cmbmu"}, {"Image36", "cmbQ0"}}, {{"Image38", "Editk0"}, {"Image40", "Edith0"}}, "BtnCrmu"};
    static constexpr Names kRight{
        {{"Image14", "cmbnu"}, {"Image37", "cmbQL"}}, {{"Image39", "EditkL"}, {"Image41", "EdithL"}}, "BtnCrnu"};
    const Names& c = end == End::Left ? kLeft : kRight;
    std::vector<const Control*> shown, hidden;
    for (const EndFunction function : {EndFunction::Temperature, EndFunction::Medium})
        (function == traits->function ? shown : hidden).push_back(&c.functions[static_cast<int>(function)]);
    for (const EndCoefficient coefficient : {EndCoefficient::Conductivity, EndCoefficient::Exchange})
        (coefficient == traits->coefficient ? shown : hidden)
            .push_back(&c.coefficients[static_cast<int>(coefficient) - 1]);
    // The labels first, then the boxes.
    KindVisibility visibility;
    for (auto [controls, names] : {std::pair{&shown, &visibility.show}, std::pair{&hidden, &visibility.hide}}) {
        for (const Control* control : *controls)
            names->push_back(control->label);
        for (const Control* control : *controls)
            names->push_back(control->box);
    }
    visibility.show.push_back(c.button);
    return visibility;
}

}  // namespace teplo
