#pragma once
// The reference lines of the demonstration chart, copies of curves kept to compare with the
// current one, and their legend. They are items of the chart's scene, not series: the chart's
// series, and the ranges computed from them, know nothing of them.

#include "windows/experiment_window/plot_lines.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QValueAxis;

namespace teplo {

struct ReferenceLine {
    QString name;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
    QList<QPointF> points;
};

// The lines, thin, within the plot area as far as the axes' ranges show them, broken where a
// value is not finite; cut down to the plot's pixel columns.
class ReferenceLinesItem final : public QGraphicsItem {
public:
    ReferenceLinesItem(QGraphicsItem* parent, const QValueAxis& x, const QValueAxis& y);

    void SetLines(const std::vector<ReferenceLine>& lines);
    void SetPlotArea(const QRectF& plot);
    // Drawn into a picture from now on, as lines, or onto the screen, kept as a picture of
    // the screen's pixels between ticks.
    void SetForPicture(bool picture);

    QRectF boundingRect() const override { return plot_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const QValueAxis& x_;
    const QValueAxis& y_;
    QRectF plot_;
    std::vector<ReferenceLine> lines_;
    std::vector<DecimatedLine> pixels_;
    bool forPicture_ = false;
};

// A box of rows, each a short line in a pen and a name, which may take several lines.
class ReferenceLegendItem final : public QGraphicsItem {
public:
    struct Row {
        QPen pen;
        QString text;
    };

    explicit ReferenceLegendItem(QGraphicsItem* parent);

    void SetRows(std::vector<Row> rows, const QFont& font);
    QSizeF Size() const { return size_; }
    QStringList Texts() const;

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), size_); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<Row> rows_;
    QFont font_;
    QSizeF size_;
};

}  // namespace teplo
