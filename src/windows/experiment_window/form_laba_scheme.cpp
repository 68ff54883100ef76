// The frame «Разностная схема» of the calculation page: the weight σ with its three quick
// choices and the amplification factor of the scheme as entered with its verdict, and where the
// refusal by r* tells otherwise, a line that says so; and the tick that allows an unstable run,
// under «Применить», whose refusal it lifts.

#include "analysis/scheme_comparison.h"
#include "engine/numbers.h"
#include "experiment/experiment.h"
#include "form/amplification.h"
#include "form/stability.h"
#include "results/curve_colours.h"
#include "windows/dialogs/formula_pictures.h"
#include "windows/experiment_window/amplification_plot.h"
#include "windows/experiment_window/form_laba.h"
#include "windows/experiment_window/widget_entry_boxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace teplo {
namespace {

// The frame stands beside the grid's column even at the window's least width.
constexpr int kSchemeMargin = 2;

struct SchemeChoice {
    const char* name;
    double sigma;
};
constexpr std::array<SchemeChoice, 3> kChoices{{
    {"RadioSchemeExplicit", 0},
    {"RadioSchemeCrankNicolson", 0.5},
    {"RadioSchemeImplicit", 1},
}};

}  // namespace

QCheckBox* TFormLaba::CreateUnstableCheck(QWidget* parent, EntryControls& entries)
{
    auto* unstable = new QCheckBox(QStringLiteral("Разрешить неустойчивый расчёт"), parent);
    unstable->setObjectName(QStringLiteral("CheckUnstable"));
    entries.checks[static_cast<std::size_t>(Check::Unstable)] = unstable;
    return unstable;
}

QWidget* TFormLaba::CreateSchemeFrame(QWidget* parent, EntryControls& entries)
{
    auto* frame = new QGroupBox(QStringLiteral(" Разностная схема "), parent);
    frame->setObjectName(QStringLiteral("GroupBoxScheme"));

    auto* weight = new QHBoxLayout;
    weight->addWidget(NewFormulaPicture(frame, QStringLiteral("ImageSigma")));
    QLineEdit* sigma = NewEdit(frame, Box::Editsigma, entries);
    weight->addWidget(sigma, 1);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(kSchemeMargin, kSchemeMargin, kSchemeMargin, kSchemeMargin);
    column->addLayout(weight);
    schemeChoices_ = new QButtonGroup(frame);
    for (const SchemeChoice& choice : kChoices) {
        auto* button = new QRadioButton(QString::fromStdString(SchemeName(choice.sigma)), frame);
        button->setObjectName(QString::fromLatin1(choice.name));
        schemeChoices_->addButton(button);
        connect(button, &QRadioButton::clicked, this, [this, value = choice.sigma] { SchemeChoiceClick(value); });
        column->addWidget(button);
    }

    amplification_ = new AmplificationPlot(frame);
    labAmplification_ = new QLabel(frame);
    labAmplification_->setObjectName(QStringLiteral("LabAmplification"));
    labAmplification_->setTextFormat(Qt::PlainText);
    labAmplification_->setWordWrap(true);
    labRefusal_ = new QLabel(frame);
    labRefusal_->setObjectName(QStringLiteral("LabRefusalNote"));
    labRefusal_->setTextFormat(Qt::PlainText);
    labRefusal_->setWordWrap(true);
    column->addWidget(amplification_, 1);
    column->addWidget(labAmplification_);
    column->addWidget(labRefusal_);
    // The note weighs the refusal, which the tick lifts.
    connect(entries.checks[static_cast<std::size_t>(Check::Unstable)], &QCheckBox::toggled, this,
            [this] { ShowScheme(); });
    return frame;
}

// After every run of the validation routine, which shows r: what the frame says follows the
// model's r, σ, b and Δt.
void TFormLaba::ShowScheme()
{
    const TExperiment& e = *experiment_;
    const double sigma = e.sigma();
    QAbstractButton* chosen = nullptr;
    for (std::size_t k = 0; k < kChoices.size(); ++k)
        if (kChoices[k].sigma == sigma)
            chosen = schemeChoices_->buttons()[static_cast<qsizetype>(k)];
    // A weight of none of the three leaves none chosen, which an exclusive group refuses.
    schemeChoices_->setExclusive(false);
    for (QAbstractButton* button : schemeChoices_->buttons())
        button->setChecked(button == chosen);
    schemeChoices_->setExclusive(true);

    labStability_->setText(QString::fromStdString(StabilityLine(e.RThreshold())));
    const double bDt = e.b() * e.dt();
    std::vector<SchemeCurve> curves{{sigma, QStringLiteral("G(φ) схемы"), QColor(kCurveColours[0])}};
    // The compared schemes' G beside it, in their curves' colours; the verdict stays the scheme's own.
    const ComparisonEntries comparison = entries_->Comparison();
    if (comparison.on) {
        const ComparedWeightsRead read = ReadComparedWeights(comparison.sigmas, DecimalSeparator());
        for (std::size_t k = 0; k < read.weights.size(); ++k)
            curves.push_back({read.weights[k].sigma,
                              QStringLiteral("σ = ") + QString::fromStdString(read.weights[k].text),
                              QColor(kComparedColours[k % kComparedColours.size()])});
    }
    amplification_->SetSchemes(e.GetR(), bDt, std::move(curves));
    const GrowthVerdict& verdict = amplification_->Verdict();
    labAmplification_->setText(QString::fromStdString(GrowthVerdictText(verdict)));
    const std::string note = RefusalNote(e.GetR(), e.RThreshold(), bDt, entries_->Checked(Check::Unstable), verdict);
    labRefusal_->setText(QString::fromStdString(note));
    labRefusal_->setVisible(!note.empty());
}

void TFormLaba::SchemeChoiceClick(double sigma)
{
    entries_->SetText(Box::Editsigma, RealForm(sigma));
    EditaaKeyPress(Sender::Entry(Box::Editsigma));
}

}  // namespace teplo
