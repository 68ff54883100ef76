#include "results/study_pictures.h"

#include "analysis/study_basis.h"
#include "base/figure_text.h"
#include "engine/numbers.h"
#include "results/curve_colours.h"

#include <algorithm>
#include <cmath>

namespace teplo {
namespace {

QString Number(double value, char separator) { return QString::fromStdString(FigureText(value, separator)); }

// A value the row does not have becomes an empty cell, so that it can't be taken for a zero.
QString Optional(const std::optional<double>& value, char separator)
{
    return value ? Number(*value, separator) : QString();
}

bool AgainstDt(const StudyResult& study) { return study.plan.rule == Refinement::DtOnly; }

// With only Δt refined, n and so h stay the same on every level; plotted against h, the points
// would all fall on one vertical.
double Abscissa(const StudyResult& study, const StudyRow& row) { return AgainstDt(study) ? row.grid.dt : row.grid.h; }

QString OrderOf(Refinement rule)
{
    switch (rule) {
    case Refinement::KeepR: return QStringLiteral("порядок по h (Δt уменьшается вчетверо, r постоянно)");
    case Refinement::DtWithH: return QStringLiteral("порядок на каждое деление h и Δt пополам");
    case Refinement::DtOnly: return QStringLiteral("порядок по Δt (n постоянно)");
    }
    // Taken by a value that matches no case. Having no default lets compilers warn when a new
    // Refinement gets no text here.
    return {};
}

// The order's column says what it is the order in.
QString OrderTitle(Refinement rule)
{
    switch (rule) {
    case Refinement::KeepR: return QStringLiteral("Порядок p по h");
    case Refinement::DtWithH: return QStringLiteral("Порядок p (h и Δt вдвое)");
    case Refinement::DtOnly: return QStringLiteral("Порядок p по Δt");
    }
    return {};
}

// Richardson's columns are estimates, and say so.
QString MaxTitle(bool exact) { return exact ? QStringLiteral("max |e|") : QStringLiteral("оценка max |e|"); }
QString L2Title(bool exact) { return exact ? QStringLiteral("L2-норма e") : QStringLiteral("оценка L2-нормы e"); }

bool AllZero(const StudyResult& study)
{
    return !study.rows.empty() && std::all_of(study.rows.begin(), study.rows.end(),
                                              [](const StudyRow& row) { return row.errMax == 0 && row.errL2 == 0; });
}

}  // namespace

TextTable StudyTable(const StudyResult& study, char separator)
{
    TextTable table;
    table.titles = {QStringLiteral("Уровень"),   QStringLiteral("n"),         QStringLiteral("h"),
                    QStringLiteral("Δt"),        QStringLiteral("Слоёв"),     MaxTitle(study.againstExact),
                    L2Title(study.againstExact), QStringLiteral("Отношение"), OrderTitle(study.plan.rule)};
    for (const StudyRow& row : study.rows)
        table.rows.push_back({QString::number(row.level), QString::number(row.grid.n), Number(row.grid.h, separator),
                              Number(row.grid.dt, separator), QString::number(row.grid.steps),
                              Number(row.errMax, separator), Number(row.errL2, separator),
                              Optional(row.ratio, separator), Optional(row.order, separator)});
    return table;
}

// The cells are joined as they are, without quoting: a tab or a line break inside a cell would
// shift the columns.
QString TableText(const TextTable& table)
{
    QString text = table.titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : table.rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QString StudyInputs(const StudyResult& study, char separator)
{
    return QStringLiteral("Вычислено для: ") + QString::fromStdString(StudyInputsLine(study, separator)) +
           QLatin1Char('.');
}

QString StudyNote(const StudyResult& study, char separator)
{
    const QString measured =
        study.againstExact
            ? QStringLiteral("Погрешность e = u − U берётся в узлах сетки уровня при t = T*, где U вычисляется.")
            : QStringLiteral("Погрешность e оценена по Ричардсону: разность решений соседнего, более мелкого уровня "
                             "и этого в узлах самой грубой сетки; самый мелкий уровень своей строки не даёт. Оценка "
                             "меньше погрешности уровня: при порядке p она составляет её долю 1 − 2^(−p) (¾ при "
                             "p = 2, ½ при p = 1), а при «только Δt» — лишь её часть от шага по времени.");
    return StudyInputs(study, separator) + QLatin1Char(' ') + measured +
           QStringLiteral(" L2-норма — √(Σ wᵢ·eᵢ²) с весами формулы трапеций: h внутри, h/2 на концах. "
                          "Отношение — max |e| предыдущего уровня к этому, p = log₂(отношение): ") +
           OrderOf(study.plan.rule) + QLatin1Char('.');
}

SeriesPlot StudyPlot(const StudyResult& study, char separator)
{
    SeriesPlot plot;
    plot.xTitle = AgainstDt(study) ? QStringLiteral("Δt") : QStringLiteral("h");
    plot.yTitle = QStringLiteral("погрешность");
    plot.xLog = plot.yLog = true;
    plot.title = StudyInputs(study, separator);
    plot.note = AllZero(study) ? QStringLiteral("Погрешность каждого уровня равна 0: на логарифмической шкале её "
                                                "не нарисовать.")
                               : QStringLiteral("Нет уровней.");
    PlotCurve max{MaxTitle(study.againstExact), QColor(kCurveColours[0]), Qt::SolidLine, true, {}};
    PlotCurve l2{L2Title(study.againstExact), QColor(kCurveColours[1]), Qt::SolidLine, true, {}};
    for (const StudyRow& row : study.rows) {
        max.points.emplace_back(Abscissa(study, row), row.errMax);
        l2.points.emplace_back(Abscissa(study, row), row.errL2);
    }
    plot.curves = {max, l2};
    // The slopes through the first level's max error, across every level.
    if (!study.rows.empty()) {
        const double x0 = Abscissa(study, study.rows.front()), e0 = study.rows.front().errMax;
        for (int p : {1, 2}) {
            PlotCurve slope{QStringLiteral("наклон %1").arg(p),
                            QColor(0x80, 0x80, 0x80),
                            p == 1 ? Qt::DashLine : Qt::DotLine,
                            false,
                            {}};
            for (const StudyRow& row : study.rows)
                slope.points.emplace_back(Abscissa(study, row), e0 * std::pow(Abscissa(study, row) / x0, p));
            plot.curves.push_back(slope);
        }
    }
    return plot;
}

}  // namespace teplo
