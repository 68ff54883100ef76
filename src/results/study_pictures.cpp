#include "results/study_pictures.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "results/curve_colours.h"

#include <cmath>

namespace teplo {
namespace {

QString Number(double value, char separator) { return QString::fromStdString(FigureText(value, separator)); }

QString Optional(const std::optional<double>& value, char separator)
{
    return value ? Number(*value, separator) : QString();
}

bool AgainstDt(const StudyResult& study) { return study.plan.rule == Refinement::DtOnly; }

double Abscissa(const StudyResult& study, const StudyRow& row) { return AgainstDt(study) ? row.grid.dt : row.grid.h; }

QString OrderOf(Refinement rule)
{
    switch (rule) {
    case Refinement::KeepR: return QStringLiteral("порядок по h (Δt уменьшается вчетверо, r постоянно)");
    case Refinement::DtWithH: return QStringLiteral("порядок на каждое деление h и Δt пополам");
    case Refinement::DtOnly: return QStringLiteral("порядок по Δt (n постоянно)");
    }
    return {};
}

}  // namespace

TextTable StudyTable(const StudyResult& study, char separator)
{
    TextTable table;
    table.titles = {QStringLiteral("Уровень"),     QStringLiteral("n"),          QStringLiteral("h"),
                    QStringLiteral("Δt"),          QStringLiteral("Слоёв"),      QStringLiteral("max |e|"),
                    QStringLiteral("L2-норма e"), QStringLiteral("Отношение"), QStringLiteral("Порядок p")};
    for (const StudyRow& row : study.rows)
        table.rows.push_back({QString::number(row.level), QString::number(row.grid.n), Number(row.grid.h, separator),
                              Number(row.grid.dt, separator), QString::number(row.grid.steps),
                              Number(row.errMax, separator), Number(row.errL2, separator),
                              Optional(row.ratio, separator), Optional(row.order, separator)});
    return table;
}

QString TableText(const TextTable& table)
{
    QString text = table.titles.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList& row : table.rows)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

QString StudyNote(const StudyResult& study, char separator)
{
    const QString measured =
        study.againstExact
            ? QStringLiteral("Погрешность e — отклонение от точного решения U(x,t) в узлах сетки уровня при t = T*.")
            : QStringLiteral("Погрешность e — оценка Ричардсона: разность решений соседнего, более мелкого уровня "
                             "и этого в узлах самой грубой сетки (L2-норма — с её шагом h); самый мелкий уровень "
                             "своей строки не даёт.");
    return measured + QStringLiteral(" Отношение — max |e| предыдущего уровня к этому, p = log₂(отношение): ") +
           OrderOf(study.plan.rule) + QStringLiteral(". Правило «") +
           QString::fromStdString(RefinementName(study.plan.rule)) + QStringLiteral("», T* = ") +
           QString::fromStdString(RealForm(study.plan.until, separator)) + QLatin1Char('.');
}

SeriesPlot StudyPlot(const StudyResult& study)
{
    SeriesPlot plot;
    plot.xTitle = AgainstDt(study) ? QStringLiteral("Δt") : QStringLiteral("h");
    plot.yTitle = QStringLiteral("погрешность");
    plot.xLog = plot.yLog = true;
    plot.note = QStringLiteral("Нет уровней.");
    PlotCurve max{QStringLiteral("max |e|"), QColor(kCurveColours[0]), Qt::SolidLine, true, {}};
    PlotCurve l2{QStringLiteral("L2-норма e"), QColor(kCurveColours[1]), Qt::SolidLine, true, {}};
    for (const StudyRow& row : study.rows) {
        max.points.emplace_back(Abscissa(study, row), row.errMax);
        l2.points.emplace_back(Abscissa(study, row), row.errL2);
    }
    plot.curves = {max, l2};
    // The slopes through the first level's max error, across every level.
    if (!study.rows.empty()) {
        const double x0 = Abscissa(study, study.rows.front()), e0 = study.rows.front().errMax;
        for (int p : {1, 2}) {
            PlotCurve slope{QStringLiteral("наклон %1").arg(p), QColor(0x80, 0x80, 0x80),
                            p == 1 ? Qt::DashLine : Qt::DotLine, false, {}};
            for (const StudyRow& row : study.rows)
                slope.points.emplace_back(Abscissa(study, row), e0 * std::pow(Abscissa(study, row) / x0, p));
            plot.curves.push_back(slope);
        }
    }
    return plot;
}

}  // namespace teplo
