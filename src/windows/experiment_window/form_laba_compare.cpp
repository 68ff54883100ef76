// «Сравнить схемы» on the demonstration page: the tick and the boxes of the two weights compared
// beside the experiment's own, what a change of them does to a stopped demonstration, and the
// refusal of a run that cannot compare them.

#include "engine/expression_text.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "windows/experiment_window/demo_comparison.h"
#include "windows/experiment_window/focus_exit_watcher.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/widget_entry_boxes.h"
#include "windows/message_box.h"
#include "windows/sunken_panel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace teplo {
namespace {

const char* const kCompareHint =
    "Рядом с кривой эксперимента — кривые тех же записей по схемам с весами σ, заданными справа (пустое поле — без "
    "этой схемы); в легенде у каждой схемы её max|u − U| или, без точного решения, её отличие от кривой эксперимента";
constexpr int kWeightBoxChars = 8;

}  // namespace

QWidget* TFormLaba::CreateComparePanel(QWidget* page, EntryControls& entries)
{
    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("PanelCompare"));
    SetSunkenPanelFrame(*panel);
    panel->setFixedHeight(25);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 4, 0);
    compare_ = new QCheckBox(QStringLiteral("Сравнить схемы"), panel);
    compare_->setObjectName(QStringLiteral("CheckCompare"));
    compare_->setToolTip(QString::fromUtf8(kCompareHint));
    connect(compare_, &QCheckBox::clicked, this, [this] { CompareClick(); });
    entries.compare = compare_;
    row->addWidget(compare_);
    for (std::size_t k = 0; k < kComparedWeightBoxes; ++k) {
        auto* label = new QLabel(QStringLiteral("σ ="), panel);
        label->setObjectName(QStringLiteral("LabelCompareSigma%1").arg(k + 1));
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("EditCompareSigma%1").arg(k + 1));
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * kWeightBoxChars + 12);
        label->setBuddy(edit);
        connect(edit, &QLineEdit::returnPressed, this, [this, k] { ComparedWeightEntry(k); });
        focusWatcher_->Watch(edit, [this, k] { ComparedWeightEntry(k); });
        entries.comparedWeights[k] = edit;
        row->addSpacing(6);
        row->addWidget(label);
        row->addWidget(edit);
    }
    row->addStretch(1);
    return panel;
}

// Ticked with both boxes empty, they propose the other two of 0, ½ and 1.
void TFormLaba::CompareClick()
{
    ComparisonEntries choice = entries_->Comparison();
    if (choice.on && RemoveSpaces(choice.sigmas[0]).empty() && RemoveSpaces(choice.sigmas[1]).empty()) {
        const std::vector<double> weights = DefaultComparedWeights(experiment_->sigma());
        for (std::size_t k = 0; k < weights.size() && k < choice.sigmas.size(); ++k)
            choice.sigmas[k] = RealForm(weights[k]);
        entries_->SetComparison(choice);
    }
    ComparisonChanged();
}

// A weight as the window shows it, or the reason it cannot be taken with the focus back on it.
void TFormLaba::ComparedWeightEntry(std::size_t k)
{
    const FocusExitWatcher::Suspension ownFocusMoves(*focusWatcher_);
    ComparisonEntries choice = entries_->Comparison();
    std::string& text = choice.sigmas[k];
    const std::array<std::string, 1> one{text};
    const ComparedWeightsRead read = ReadComparedWeights(one, DecimalSeparator());
    if (read.bad) {
        ShowMessage(this, QString::fromUtf8(kCaptionError), QString::fromUtf8(kComparedWeightMessage),
                    QMessageBox::NoIcon);
        FocusComparedWeight(k);
        return;
    }
    const std::string shown = read.weights.empty() ? std::string() : RealForm(read.weights.front().sigma);
    if (shown != text) {
        text = shown;
        entries_->SetComparison(choice);
    }
    // Typed as the window shows it, the weight is new all the same.
    ComparisonChanged();
}

void TFormLaba::FocusComparedWeight(std::size_t k)
{
    QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("EditCompareSigma%1").arg(k + 1));
    if (!edit->isEnabled())
        return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

// The amplification plot draws the compared schemes' G; a stopped demonstration shows the
// comparison at once, a running or paused one keeps the controls disabled.
void TFormLaba::ComparisonChanged()
{
    ShowScheme();
    if (DemoState == kDemoStopped && pageControl_->currentIndex() == kPageDemo)
        host_.StopDemo(*this);
}

bool TFormLaba::CompareRefused()
{
    const std::optional<DemoComparison::Refusal> refusal = comparison_->Refused();
    if (!refusal)
        return false;
    const FocusExitWatcher::Suspension ownFocusMoves(*focusWatcher_);
    ShowPage(kPageDemo);
    PageControlChange();
    ShowMessage(this, QString::fromUtf8(kCaptionError), QString::fromStdString(refusal->text), QMessageBox::NoIcon);
    if (refusal->box)
        FocusComparedWeight(*refusal->box);
    return true;
}

void TFormLaba::SetComparisonEnabled(bool enabled)
{
    compare_->setEnabled(enabled);
    for (std::size_t k = 0; k < kComparedWeightBoxes; ++k)
        findChild<QLineEdit*>(QStringLiteral("EditCompareSigma%1").arg(k + 1))->setEnabled(enabled);
}

}  // namespace teplo
