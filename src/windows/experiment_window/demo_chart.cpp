#include "windows/experiment_window/demo_chart.h"

#include "engine/numbers.h"
#include "results/round_ticks.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace teplo {
namespace {

const QColor kCurveColour(0, 128, 64);
constexpr double kMargin = 0.02;
// Room for one tick label along each axis, in pixels of the chart.
constexpr int kPixelsPerXTick = 90;
constexpr int kPixelsPerYTick = 45;
constexpr int kTimeDigits = 6;
// Between the title and the plot area, in pixels; also between the plot area and the legend.
constexpr int kTitleGap = 6;
const char* const kCurrentCurveName = "текущий слой";

struct Bounds {
    ValueRange x{+INFINITY, -INFINITY};
    ValueRange y{+INFINITY, -INFINITY};

    void Add(const QPointF& p)
    {
        x.min = std::min(x.min, p.x());
        x.max = std::max(x.max, p.x());
        y.min = std::min(y.min, p.y());
        y.max = std::max(y.max, p.y());
    }
    void Add(const QList<QPointF>& points)
    {
        for (const QPointF& p : points)
            Add(p);
    }
};

// The value rounded to digits significant digits; to_chars and from_chars ignore the C locale,
// which the application sets from the user's.
double RoundToDigits(double value, int digits)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

// Qt walks from tick to tick by adding the interval. Where the interval is lost in the rounding
// of the values (a range very narrow for its magnitude, or none at all), that walk never ends.
bool WalkEnds(double min, double max, double interval)
{
    return max > min && interval > std::max(std::abs(min), std::abs(max)) * 1e-12;
}

// Sets the axis's range with round ticks over it, at most maxTicks steps, labelled with the
// decimals the step needs; Qt's fixed ticks where the walk would not end. Qt lays the axis out
// and writes its labels after every setter of the range, the interval or the anchor, walking
// the ticks in force at that moment: so the label format goes first, and the coarser of the old
// and the new interval is in force while the range changes. Only what changed is set.
void SetRangeAndTicks(QValueAxis& axis, ValueRange range, int maxTicks)
{
    const TickSpacing ticks = RoundTicks(range.min, range.max, std::max(1, maxTicks));
    const bool round = WalkEnds(range.min, range.max, ticks.interval);
    const QString format = !round           ? QStringLiteral("%g")
                           : ticks.exponent ? QStringLiteral("%.%1E").arg(ticks.decimals)
                                            : QStringLiteral("%.%1f").arg(ticks.decimals);
    if (axis.labelFormat() != format)
        axis.setLabelFormat(format);
    const bool dynamic = axis.tickType() == QValueAxis::TicksDynamic;
    if (dynamic && !round)
        axis.setTickType(QValueAxis::TicksFixed);
    else if (dynamic && ticks.interval > axis.tickInterval())
        axis.setTickInterval(ticks.interval);
    axis.setRange(range.min, range.max);
    if (!round)
        return;
    if (axis.tickAnchor() != ticks.anchor)
        axis.setTickAnchor(ticks.anchor);
    if (axis.tickInterval() != ticks.interval)
        axis.setTickInterval(ticks.interval);
    if (!dynamic)
        axis.setTickType(QValueAxis::TicksDynamic);
}

}  // namespace

QString TimeText(double t)
{
    return QStringLiteral("t = ") + QString::fromStdString(RealForm(RoundToDigits(t, kTimeDigits)));
}

QString TimeTitle(double t, std::int64_t layer) { return TimeText(t) + QStringLiteral("   слой %1").arg(layer); }

QLocale ChartNumberLocale()
{
    const QChar separator = QLatin1Char(DecimalSeparator());
    QLocale locale = QLocale::system();
    if (locale.decimalPoint() != QString(separator))
        locale = separator == QLatin1Char(',') ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QList<QPointF> LayerPoints(const Layer& layer)
{
    QList<QPointF> points;
    const std::size_t count = std::min(layer.x.size(), layer.u.size());
    points.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i)
        points.append({layer.x[i], layer.u[i]});
    return points;
}

ValueRange ZoomRange(double mn, double mx, int p)
{
    const double mid = (mx + mn) * 0.5;
    const double d = mx - mid;
    const double lo = mid - p * d;
    const double hi = mid + p * d;
    const double top = std::max(lo, hi);
    const double bottom = std::min(lo, hi);
    return {bottom - std::abs(bottom * kMargin), top + std::abs(top * kMargin)};
}

DemoChart::DemoChart(QWidget* parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("Chart"));
    QChart* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    // The theme's white is a gradient from white to white, which costs a quarter of a tick's
    // paint: the same white, solid.
    chart->setBackgroundBrush(Qt::white);
    chart->setLocale(ChartNumberLocale());
    chart->setLocalizeNumbers(true);
    // The title changes with every tick. The chart's own title lays the whole chart out anew
    // at each change, axes and labels included, which more than doubles the cost of a tick: a
    // text of its own above the plot area is only repainted.
    title_ = new QGraphicsSimpleTextItem(chart);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setBrush(chart->titleBrush());
    margins_ = chart->margins();
    margins_.setTop(margins_.top() + QFontMetrics(titleFont).height() + kTitleGap);
    chart->setMargins(margins_);
    connect(chart, &QChart::plotAreaChanged, this, &DemoChart::PlaceTitle);
    connect(chart, &QChart::plotAreaChanged, this, &DemoChart::PlaceReferences);

    // Qt Charts would lay the whole of Series3 out and stroke it whenever its points or a range
    // changed, dearly at large n: Series3 holds the points and the pen, the curve item draws them.
    series3_ = new QLineSeries(this);
    series3_->setObjectName(QStringLiteral("Series3"));
    QPen pen(kCurveColour);
    pen.setWidth(2);
    series3_->setPen(pen);
    series3_->setPointsVisible(false);

    series4_ = new QScatterSeries(chart);
    series4_->setObjectName(QStringLiteral("Series4"));
    series4_->setVisible(false);

    chart->addSeries(series4_);
    axisX_ = new QValueAxis(chart);
    axisY_ = new QValueAxis(chart);
    axisX_->setTitleText(QStringLiteral("x"));
    axisY_->setTitleText(QStringLiteral("u(x, t)"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
    curve_ = new CurveItem(chart, *axisX_, *axisY_, series3_->pen());
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        curve_->SetPlotArea(plot);
        for (ComparedLine& c : compared_)
            c.item->SetPlotArea(plot);
    });
    referenceLines_ = new ReferenceLinesItem(chart, *axisX_, *axisY_);
    legend_ = new ReferenceLegendItem(chart);
    legend_->hide();
    for (QValueAxis* axis : {axisX_, axisY_})
        connect(axis, &QValueAxis::rangeChanged, this, [this] {
            curve_->AxesChanged();
            for (ComparedLine& c : compared_)
                c.item->AxesChanged();
            referenceLines_->update();
        });
    series4_->attachAxis(axisX_);
    series4_->attachAxis(axisY_);
    // The view made a chart of its own, which setChart releases but does not delete.
    QChart* const own = this->chart();
    setChart(chart);
    delete own;
    UpdateAxes({});
    ShowTime(0, 0);
}

// Series3 and the curve share the points.
void DemoChart::SetCurve(const QList<QPointF>& points)
{
    Bounds bounds;
    bounds.Add(points);
    series3_->replace(points);
    UpdateAxes(bounds.x, bounds.y);
    curve_->SetPoints(points, bounds.x, bounds.y);
}

// Nothing else holds the points of the last layer once Series3 and the curve have let them
// go, so the new ones are written where those lie.
void DemoChart::SetCurve(const Layer& layer)
{
    series3_->replace(QList<QPointF>());
    curve_->DropPoints();
    points_.resize(static_cast<qsizetype>(std::min(layer.x.size(), layer.u.size())));
    QPointF* points = points_.data();
    Bounds bounds;
    for (qsizetype i = 0; i < points_.size(); ++i) {
        points[i] = {layer.x[i], layer.u[i]};
        bounds.Add(points[i]);
    }
    series3_->replace(points_);
    UpdateAxes(bounds.x, bounds.y);
    curve_->SetPoints(points_, bounds.x, bounds.y);
}

void DemoChart::ClearCurve()
{
    series3_->clear();
    curve_->SetPoints({}, {1, 0}, {1, 0});
    UpdateAxes({});
}

QList<QPointF> DemoChart::Curve() const { return series3_->points(); }

void DemoChart::SetAnchors(const RangeAnchors& anchors)
{
    series4_->replace(QList<QPointF>{{anchors.x0, anchors.lo}, {anchors.x1, anchors.hi}});
    UpdateAxes(series3_->points());
}

QList<QPointF> DemoChart::Anchors() const { return series4_->points(); }

void DemoChart::Zoom(int p)
{
    yManual_ = true;
    Bounds curve;
    curve.Add(series3_->points());
    const bool empty = series3_->count() == 0;
    // A flat curve at 0 gives an empty range, which an axis cannot show: the curve is drawn in
    // the middle of a span instead, as the automatic range does.
    // Both bounds at once: the axis never sees a maximum below its minimum.
    const ValueRange zoomed = ZoomRange(empty ? 0 : curve.y.min, empty ? 0 : curve.y.max, p);
    SetRangeAndTicks(*axisY_, DrawableRange(zoomed.min, zoomed.max), YTicks());
}

ValueRange DemoChart::XRange() const { return {axisX_->min(), axisX_->max()}; }

ValueRange DemoChart::YRange() const { return {axisY_->min(), axisY_->max()}; }

void DemoChart::ShowTime(double t, std::int64_t layer)
{
    time_ = TimeTitle(t, layer);
    ShowTitle();
}

void DemoChart::SetTitleNote(const QString& note)
{
    if (note == note_)
        return;
    note_ = note;
    ShowTitle();
}

void DemoChart::ShowTitle()
{
    title_->setText(time_);
    PlaceTitle();
}

void DemoChart::AskPoint(bool asked)
{
    askingPoint_ = asked;
    if (asked)
        viewport()->setCursor(Qt::CrossCursor);
    else
        viewport()->unsetCursor();
}

void DemoChart::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (askingPoint_ && event->button() == Qt::LeftButton && chart()->plotArea().contains(at))
        emit PointClicked(ValueAt(at).x());
    QChartView::mousePressEvent(event);
}

// By the anchors, the one series of the chart, which both axes carry.
QPointF DemoChart::ValueAt(const QPointF& position) const { return chart()->mapToValue(position, series4_); }

QPointF DemoChart::PositionOf(const QPointF& value) const { return chart()->mapToPosition(value, series4_); }

QString DemoChart::Title() const { return title_->text(); }

// Centred over the plot area, in the room the margins keep above it; a note that does not fit
// the chart's width beside the time is cut short.
void DemoChart::PlaceTitle()
{
    if (!note_.isEmpty()) {
        const QFontMetricsF metrics(title_->font());
        const QString time = time_ + QStringLiteral("   ");
        const double room = chart()->size().width() - 2 * kTitleGap - metrics.horizontalAdvance(time);
        title_->setText(time + metrics.elidedText(note_, Qt::ElideRight, std::max(0.0, room)));
    }
    const QRectF plot = chart()->plotArea();
    const QRectF text = title_->boundingRect();
    const double right = chart()->size().width() - text.width() - kTitleGap;
    const double left = note_.isEmpty()
                            ? plot.center().x() - text.width() / 2
                            : std::max<double>(kTitleGap, std::min(plot.center().x() - text.width() / 2, right));
    title_->setPos(left, plot.top() - text.height() - kTitleGap);
}

void DemoChart::SetReferences(std::vector<ReferenceLine> lines)
{
    references_ = std::move(lines);
    referenceLines_->SetLines(references_);
    ShowLegend();
}

void DemoChart::SetCompared(const std::vector<ComparedCurve>& curves)
{
    while (compared_.size() > curves.size()) {
        delete compared_.back().item;
        compared_.pop_back();
    }
    QChart* chart = this->chart();
    for (std::size_t k = 0; k < curves.size(); ++k) {
        if (k == compared_.size()) {
            QPen pen(curves[k].colour);
            pen.setWidth(series3_->pen().width());
            compared_.push_back({new CurveItem(chart, *axisX_, *axisY_, pen), {}, {1, 0}, {1, 0}});
            // Under the current curve, over the references.
            compared_.back().item->setZValue(curve_->zValue() - 0.25);
            compared_.back().item->SetPlotArea(chart->plotArea());
        }
        ComparedLine& c = compared_[k];
        // Written where the last points lay, once the item has let them go.
        c.item->DropPoints();
        const Layer& layer = *curves[k].layer;
        c.points.resize(static_cast<qsizetype>(std::min(layer.x.size(), layer.u.size())));
        QPointF* points = c.points.data();
        Bounds bounds;
        for (qsizetype i = 0; i < c.points.size(); ++i) {
            points[i] = {layer.x[i], layer.u[i]};
            bounds.Add(points[i]);
        }
        c.x = bounds.x;
        c.y = bounds.y;
        c.item->SetPoints(c.points, c.x, c.y);
    }
    if (curves.empty() && !comparedNames_.empty())
        SetComparedNames({}, {});
}

QList<QPointF> DemoChart::Compared(std::size_t k) const { return compared_[k].points; }

void DemoChart::SetComparedNames(const QString& current, const std::vector<QString>& compared)
{
    if (current == currentName_ && compared == comparedNames_)
        return;
    if (compared.empty())
        legendRoom_ = 0;
    currentName_ = current;
    comparedNames_ = compared;
    ShowLegend();
}

void DemoChart::ShowLegend()
{
    std::vector<ReferenceLegendItem::Row> rows;
    const bool comparing = !comparedNames_.empty();
    if (!references_.empty() || comparing) {
        rows.push_back({series3_->pen(), comparing ? currentName_ : QString::fromUtf8(kCurrentCurveName)});
        for (std::size_t k = 0; k < comparedNames_.size() && k < compared_.size(); ++k)
            rows.push_back({QPen(compared_[k].item->Pen()), comparedNames_[k]});
        for (const ReferenceLine& line : references_)
            rows.push_back({QPen(line.colour, 1, line.style), line.name});
    }
    const bool shown = !rows.empty();
    legend_->SetRows(std::move(rows), axisX_->labelsFont());
    legend_->setVisible(shown);
    // The legend takes room at the right of the plot area, which the chart lays out anew.
    QMargins margins = margins_;
    if (legend_->isVisible()) {
        int room = static_cast<int>(std::ceil(legend_->Size().width())) + kTitleGap;
        if (comparing)
            room = legendRoom_ = std::max(legendRoom_, room);
        margins.setRight(margins.right() + room);
    }
    if (chart()->margins() != margins)
        chart()->setMargins(margins);
    PlaceReferences();
}

QStringList DemoChart::LegendTexts() const { return legend_->Texts(); }

bool DemoChart::LegendShown() const { return legend_->isVisible(); }

void DemoChart::PlaceReferences()
{
    const QRectF plot = chart()->plotArea();
    referenceLines_->SetPlotArea(plot);
    legend_->setPos(plot.right() + kTitleGap, plot.top());
}

void DemoChart::Render(QPainter& painter, const QRectF& target)
{
    // The lines as lines, not as the screen's pixels of them.
    SetForPicture(true);
    render(&painter, target, viewport()->rect(), Qt::IgnoreAspectRatio);
    SetForPicture(false);
}

void DemoChart::SetForPicture(bool picture)
{
    curve_->SetForPicture(picture);
    for (ComparedLine& c : compared_)
        c.item->SetForPicture(picture);
    referenceLines_->SetForPicture(picture);
}

void DemoChart::RenderAt(QPainter& painter, const QSize& size)
{
    QChart& laidOut = *chart();
    const QSizeF shown = laidOut.size();
    const ValueRange x = XRange(), y = YRange();
    laidOut.resize(size);
    SetRangeAndTicks(*axisX_, x, size.width() / kPixelsPerXTick);
    SetRangeAndTicks(*axisY_, y, size.height() / kPixelsPerYTick);
    // The chart lays its axes out anew for new ticks only at its next layout request.
    laidOut.layout()->activate();
    const QGraphicsItem::CacheMode cache = referenceLines_->cacheMode();
    referenceLines_->setCacheMode(QGraphicsItem::NoCache);
    const QRectF area(laidOut.pos(), QSizeF(size));
    scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), area, Qt::IgnoreAspectRatio);
    referenceLines_->setCacheMode(cache);
    laidOut.resize(shown);
    SetRangeAndTicks(*axisX_, x, XTicks());
    SetRangeAndTicks(*axisY_, y, YTicks());
    laidOut.layout()->activate();
}

void DemoChart::resizeEvent(QResizeEvent* event)
{
    QChartView::resizeEvent(event);
    SetRangeAndTicks(*axisX_, XRange(), XTicks());
    SetRangeAndTicks(*axisY_, YRange(), YTicks());
}

void DemoChart::UpdateAxes(const QList<QPointF>& curve)
{
    Bounds bounds;
    bounds.Add(curve);
    UpdateAxes(bounds.x, bounds.y);
}

void DemoChart::UpdateAxes(ValueRange x, ValueRange y)
{
    Bounds all{x, y};
    all.Add(series4_->points());
    for (const ComparedLine& c : compared_)
        if (c.x.min <= c.x.max) {
            all.Add(QPointF(c.x.min, c.y.min));
            all.Add(QPointF(c.x.max, c.y.max));
        }
    SetRangeAndTicks(*axisX_, DrawableRange(all.x.min, all.x.max), XTicks());
    if (!yManual_)
        SetRangeAndTicks(*axisY_, DrawableRange(all.y.min, all.y.max), YTicks());
}

int DemoChart::XTicks() const { return width() / kPixelsPerXTick; }

int DemoChart::YTicks() const { return height() / kPixelsPerYTick; }

}  // namespace teplo
