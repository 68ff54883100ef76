#include "windows/experiment_window/run_map_window.h"

#include "engine/numbers.h"
#include "results/run_map.h"
#include "windows/screen_room.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace teplo {
namespace {

constexpr QSize kSize(640, 480);
constexpr QSize kMinimumSize(320, 240);
constexpr int kGap = 12;

}  // namespace

RunMapWindow::RunMapWindow(const RunHistory& history, QWidget* parent) : QWidget(parent, Qt::Tool), history_(history)
{
    setObjectName(QStringLiteral("RunMapWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kMinimumSize);
    resize(kSize);
    timer_.setInterval(kLeastRedrawMs);
    connect(&timer_, &QTimer::timeout, this, &RunMapWindow::RedrawIfChanged);
}

void RunMapWindow::PlaceBeside(const QWidget& widget) { teplo::PlaceBeside(*this, widget, kGap); }

void RunMapWindow::RedrawIfChanged()
{
    if (changed_)
        update();
}

void RunMapWindow::paintEvent(QPaintEvent*)
{
    QElapsedTimer drawing;
    drawing.start();
    changed_ = false;
    QPainter painter(this);
    DrawRunMap(painter, rect(), history_, DecimalSeparator());
    painter.end();
    // A drawing of 50 ms gives an interval of 250 ms; one of 10 ms would give 50, so the floor of
    // 100 holds.
    timer_.setInterval(std::max<int>(kLeastRedrawMs, static_cast<int>(kRedrawShare * drawing.elapsed())));
}

void RunMapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Changes made while hidden were not drawn, so the first tick redraws.
    changed_ = true;
    timer_.start();
}

void RunMapWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timer_.stop();
}

}  // namespace teplo
