#pragma once
// The reference lines of the demonstration chart, copies of curves kept to compare with the
// current one, and their legend. They are items of the chart's scene, not series: the chart's
// series, and the ranges computed from them, know nothing of them.

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <vector>

class QValueAxis;

namespace teplo {

struct ReferenceLine {
    QString name;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
    QList<QPointF> points;
};

// The lines, thin, within the plot area as far as the axes' ranges show them.
class ReferenceLinesItem final : public QGraphicsItem {
public:
    ReferenceLinesItem(QGraphicsItem* parent, const QValueAxis& x, const QValueAxis& y);

    void SetLines(const std::vector<ReferenceLine>& lines);
    void SetPlotArea(const QRectF& plot);

    QRectF boundingRect() const override { return plot_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Key {
        QRectF plot;
        double x0, x1, y0, y1;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    // The lines in pixels of the plot area, broken where a value is not finite; laid out again
    // only when the area or a range has changed since.
    void LayOut();

    const QValueAxis& x_;
    const QValueAxis& y_;
    QRectF plot_;
    std::vector<ReferenceLine> lines_;
    std::vector<std::vector<QPolygonF>> pixels_;
    Key laidOut_{};
    bool stale_ = true;
};

// A box of rows, each a short line in a pen and a name.
class ReferenceLegendItem final : public QGraphicsItem {
public:
    struct Row {
        QPen pen;
        QString text;
    };

    explicit ReferenceLegendItem(QGraphicsItem* parent);

    void SetRows(std::vector<Row> rows, const QFont& font);
    QSizeF Size() const { return size_; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), size_); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<Row> rows_;
    QFont font_;
    QSizeF size_;
};

}  // namespace teplo
