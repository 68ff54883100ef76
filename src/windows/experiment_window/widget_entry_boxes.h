#pragma once
// The entries of an experiment window read and written through its controls.

#include "form/entry_boxes.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace teplo {

struct EntryControls {
    std::array<QWidget*, kBoxCount> boxes{};  // QLineEdit for an edit box, QComboBox for a function box
    QComboBox* kindLeft = nullptr;
    QComboBox* kindRight = nullptr;
    QRadioButton* deltaT = nullptr;                // RadioButton1
    QRadioButton* tAndM = nullptr;                 // RadioButton2
    std::array<QCheckBox*, kCheckCount> checks{};  // by Check
    QCheckBox* compare = nullptr;                  // «Сравнить схемы»
    std::array<QLineEdit*, kComparedWeightBoxes> comparedWeights{};
};

class WidgetEntryBoxes final : public EntryBoxes {
public:
    // modeSwitched runs when SetDeltaTMode changes the selected radio button.
    WidgetEntryBoxes(const EntryControls& controls, std::function<void()> modeSwitched);

    std::string Text(Box box) const override;
    void SetText(Box box, const std::string& text) override;
    std::vector<std::string> History(Box box) const override;
    void InsertHistory(Box box, int position, const std::string& text) override;
    int Kind(End end) const override;
    void SetKind(End end, int kind) override;
    bool DeltaTMode() const override;
    void SetDeltaTMode(bool deltaT) override;
    bool Checked(Check check) const override;
    void SetChecked(Check check, bool checked) override;
    ComparisonEntries Comparison() const override;
    void SetComparison(const ComparisonEntries& comparison) override;

    QWidget* Control(Box box) const;

private:
    QLineEdit* Edit(Box box) const;
    QComboBox* Function(Box box) const;
    QComboBox* KindList(End end) const;

    EntryControls controls_;
    std::function<void()> modeSwitched_;
};

}  // namespace teplo
