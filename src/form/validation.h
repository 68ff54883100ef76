#pragma once

#include "form/entry_boxes.h"

#include <optional>
#include <string>
#include <vector>

namespace teplo {

class TExperiment;

inline constexpr const char* kCaptionError = "Ошибка";      // bad numeric entries, too large r
inline constexpr const char* kCaptionFunction = "ошибка:";  // function texts and evaluation codes

// The control an entry event comes from.
struct Sender {
    enum class Kind { None, Entry, KindLeft, KindRight, Other };
    Kind kind = Kind::None;
    Box box = Box::Editaa;  // for Kind::Entry

    static Sender None() { return {}; }
    static Sender Entry(Box b) { return {Kind::Entry, b}; }
    static Sender KindList(End end) { return {end == End::Left ? Kind::KindLeft : Kind::KindRight}; }
    static Sender Other() { return {Kind::Other}; }  // e.g. a radio button: only r is shown anew
};

// A message the window shows, then moves the focus to `focus` (with its text selected).
struct EntryMessage {
    std::string caption;
    std::string text;
    std::optional<Box> focus;
};

// The two invisible points of Series4: (x0, lo) and (x1, hi).
struct RangeAnchors {
    double x0 = 0, lo = 0, x1 = 0, hi = 0;
};

// What the validation routine hands on, each at the step that gives it and before the next
// step runs: a window shows a message and moves the focus there and then.
class ValidationReport {
public:
    virtual ~ValidationReport() = default;
    virtual void Message(const EntryMessage& message) = 0;
    virtual void Anchors(const RangeAnchors& anchors) = 0;  // the length step
    virtual void R(const std::string& text) = 0;            // the new caption of LabR
};

// A report that only collects.
struct ValidationResult final : ValidationReport {
    std::vector<EntryMessage> messages;   // in the order they are shown
    std::optional<RangeAnchors> anchors;  // set when the length step ran
    std::string rText;                    // the new caption of LabR

    void Message(const EntryMessage& message) override { messages.push_back(message); }
    void Anchors(const RangeAnchors& a) override { anchors = a; }
    void R(const std::string& text) override { rText = text; }
};

// The validation routine run with Enter: takes the entries into the model in its fixed order.
void ValidateEntries(EntryBoxes& boxes, TExperiment& experiment, Sender sender, ValidationReport& report);
// The same, collecting what it reports.
ValidationResult ValidateEntries(EntryBoxes& boxes, TExperiment& experiment, Sender sender);

// The message of an evaluation code, none for 0 and unknown codes.
std::optional<std::string> CodeMessage(int code);

// r as LabR shows it: "%10.5lf" with a point whatever the locale.
std::string FormatR(double r);

inline constexpr double kConvergenceThreshold = 0.5;
bool RTooLarge(double r);
// r >= r* of a scheme's weight (never for an infinite threshold).
bool RTooLarge(double r, double threshold);
std::string ConvergenceMessage();
// The same message for the threshold r* of the scheme's weight.
std::string ConvergenceMessage(double threshold);

// The anchors set when a window is created: (-0.2, MinFi), (L, MaxFi), codes not looked at.
RangeAnchors CreationAnchors(TExperiment& experiment);

// InitParametrs: the model's values into the edit boxes, the default texts into the function boxes.
void InitEntries(EntryBoxes& boxes, const TExperiment& experiment);

// The check of an edited parameter value cell; on failure the cell gets GridResetValue().
bool GridValueReads(const std::string& text);
std::string GridResetValue();
inline constexpr const char* kGridValueMessage =
    "Заданное значение параметра не допустимо (значение должно представляться действительным "
    "числом).\nИсправьте пожалуйста.";

// Controls (objectNames) a kind reaction shows and hides at one end; empty for an unknown kind.
struct KindVisibility {
    std::vector<std::string> show;
    std::vector<std::string> hide;
};
KindVisibility KindControls(End end, int kind);

}  // namespace teplo
