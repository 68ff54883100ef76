#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

// The entry controls of an experiment window: eleven edit boxes, the six function boxes of the
// problem, then the boxes added since: the exact solution U(x,t) (a function box, empty when none
// is given) and the weight σ of the scheme (an edit box).
enum class Box {
    Editaa,
    Editb,
    EditL,
    Editn,
    EditT,
    Editm,
    Editdeltat,
    Editk0,
    EditkL,
    Edith0,
    EdithL,
    cmbf,
    cmbfi,
    cmbmu,
    cmbQ0,
    cmbnu,
    cmbQL,
    cmbU,
    Editsigma,
};
inline constexpr int kBoxCount = 19;

// The control's objectName.
std::string_view BoxName(Box box);
bool IsFunctionBox(Box box);

enum class End { Left, Right };

// The check boxes of an experiment window: «Разрешить неустойчивый расчёт» and «Остановиться
// при t = T».
enum class Check { Unstable, StopAtT };
inline constexpr int kCheckCount = 2;

// «Сравнить схемы»: ticked or not, and the texts of the weights compared beside the experiment's
// own, each as typed, an empty one comparing none.
inline constexpr std::size_t kComparedWeightBoxes = 2;
struct ComparisonEntries {
    bool on = false;
    std::array<std::string, kComparedWeightBoxes> sigmas{};
    bool operator==(const ComparisonEntries&) const = default;
};

// What an experiment window shows for entry: the texts of its boxes, the history lists of the
// function boxes, the kind chosen at each end and the time-step mode. The window implements it
// over its controls; PlainEntryBoxes serves the runner and the tests.
class EntryBoxes {
public:
    virtual ~EntryBoxes() = default;

    virtual std::string Text(Box box) const = 0;
    virtual void SetText(Box box, const std::string& text) = 0;

    // History list of a function box, most recent first.
    virtual std::vector<std::string> History(Box box) const = 0;
    virtual void InsertHistory(Box box, int position, const std::string& text) = 0;

    // Selected kind index of ComboBoxLeft / ComboBoxRight, -1 when nothing is selected.
    virtual int Kind(End end) const = 0;
    virtual void SetKind(End end, int kind) = 0;

    // RadioButton1 ("Задать дельта t") selected.
    virtual bool DeltaTMode() const = 0;
    virtual void SetDeltaTMode(bool deltaT) = 0;

    // The check boxes the file keeps.
    virtual bool Checked(Check check) const = 0;
    virtual void SetChecked(Check check, bool checked) = 0;

    virtual ComparisonEntries Comparison() const = 0;
    virtual void SetComparison(const ComparisonEntries& comparison) = 0;
};

class PlainEntryBoxes : public EntryBoxes {
public:
    std::string Text(Box box) const override { return texts_[Index(box)]; }
    void SetText(Box box, const std::string& text) override { texts_[Index(box)] = text; }
    std::vector<std::string> History(Box box) const override { return histories_[Index(box)]; }
    void InsertHistory(Box box, int position, const std::string& text) override
    {
        auto& list = histories_[Index(box)];
        list.insert(list.begin() + position, text);
    }
    int Kind(End end) const override { return kinds_[end == End::Left ? 0 : 1]; }
    void SetKind(End end, int kind) override { kinds_[end == End::Left ? 0 : 1] = kind; }
    bool DeltaTMode() const override { return deltaT_; }
    void SetDeltaTMode(bool deltaT) override { deltaT_ = deltaT; }
    bool Checked(Check check) const override { return checks_[static_cast<std::size_t>(check)]; }
    void SetChecked(Check check, bool checked) override { checks_[static_cast<std::size_t>(check)] = checked; }
    ComparisonEntries Comparison() const override { return comparison_; }
    void SetComparison(const ComparisonEntries& comparison) override { comparison_ = comparison; }

private:
    static std::size_t Index(Box box) { return static_cast<std::size_t>(box); }

    std::array<std::string, kBoxCount> texts_{};
    std::array<std::vector<std::string>, kBoxCount> histories_{};
    std::array<int, 2> kinds_{0, 0};
    bool deltaT_ = true;
    std::array<bool, kCheckCount> checks_{};
    ComparisonEntries comparison_;
};

}  // namespace teplo
