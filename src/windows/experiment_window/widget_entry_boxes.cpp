#include "windows/experiment_window/widget_entry_boxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace teplo {

WidgetEntryBoxes::WidgetEntryBoxes(const EntryControls& controls, std::function<void()> modeSwitched)
    : controls_(controls), modeSwitched_(std::move(modeSwitched))
{
}

QWidget* WidgetEntryBoxes::Control(Box box) const { return controls_.boxes[static_cast<std::size_t>(box)]; }

QLineEdit* WidgetEntryBoxes::Edit(Box box) const
{
    // The cast is unchecked: boxes must hold a QLineEdit at each index that is not a function box,
    // and a QComboBox at the others.
    return IsFunctionBox(box) ? nullptr : static_cast<QLineEdit*>(Control(box));
}

QComboBox* WidgetEntryBoxes::Function(Box box) const
{
    return IsFunctionBox(box) ? static_cast<QComboBox*>(Control(box)) : nullptr;
}

QComboBox* WidgetEntryBoxes::KindList(End end) const
{
    return end == End::Left ? controls_.kindLeft : controls_.kindRight;
}

std::string WidgetEntryBoxes::Text(Box box) const
{
    const QString text = IsFunctionBox(box) ? Function(box)->currentText() : Edit(box)->text();
    return text.toStdString();
}

void WidgetEntryBoxes::SetText(Box box, const std::string& text)
{
    // lineEdit() is null for a combo box that is not editable, so function boxes have to be
    // editable.
    QLineEdit* edit = IsFunctionBox(box) ? Function(box)->lineEdit() : Edit(box);
    edit->setText(QString::fromStdString(text));
    edit->setCursorPosition(0);  // a long text shows from its start
}

std::vector<std::string> WidgetEntryBoxes::History(Box box) const
{
    std::vector<std::string> list;
    // An edit box has no combo box and gives an empty list.
    if (QComboBox* combo = Function(box))
        for (int i = 0; i < combo->count(); ++i)
            list.push_back(combo->itemText(i).toStdString());
    return list;
}

void WidgetEntryBoxes::InsertHistory(Box box, int position, const std::string& text)
{
    QComboBox* combo = Function(box);
    if (!combo)
        return;
    // A list that was empty selects its first item, which would overwrite the box's text.
    const QString kept = combo->currentText();
    combo->insertItem(position, QString::fromStdString(text));
    // Put back after the insertion, so that adding to the history leaves the entry as it was
    // typed.
    combo->setEditText(kept);
}

// The kind is the position in the list, so the order of its items carries meaning; it is -1 when
// nothing is selected.
int WidgetEntryBoxes::Kind(End end) const { return KindList(end)->currentIndex(); }

void WidgetEntryBoxes::SetKind(End end, int kind) { KindList(end)->setCurrentIndex(kind); }

bool WidgetEntryBoxes::DeltaTMode() const { return controls_.deltaT->isChecked(); }

void WidgetEntryBoxes::SetDeltaTMode(bool deltaT)
{
    QRadioButton* button = deltaT ? controls_.deltaT : controls_.tAndM;
    // Setting the mode already selected must not run the callback.
    if (button->isChecked())
        return;
    button->setChecked(true);
    // Runs after the button is checked, so DeltaTMode already gives the new mode if the callback
    // asks.
    if (modeSwitched_)
        modeSwitched_();
}

bool WidgetEntryBoxes::Checked(Check check) const
{
    return controls_.checks[static_cast<std::size_t>(check)]->isChecked();
}

void WidgetEntryBoxes::SetChecked(Check check, bool checked)
{
    controls_.checks[static_cast<std::size_t>(check)]->setChecked(checked);
}

ComparisonEntries WidgetEntryBoxes::Comparison() const
{
    ComparisonEntries comparison;
    comparison.on = controls_.compare->isChecked();
    for (std::size_t k = 0; k < comparison.sigmas.size(); ++k)
        comparison.sigmas[k] = controls_.comparedWeights[k]->text().toStdString();
    return comparison;
}

void WidgetEntryBoxes::SetComparison(const ComparisonEntries& comparison)
{
    controls_.compare->setChecked(comparison.on);
    for (std::size_t k = 0; k < comparison.sigmas.size(); ++k)
        controls_.comparedWeights[k]->setText(QString::fromStdString(comparison.sigmas[k]));
}

}  // namespace teplo
