#pragma once
// The map u(x,t) of a run: x across, t downwards, each point coloured by u, with the colour
// scale and its values; drawn from the layers a RunHistory keeps, live in the window and into
// a file by teplo-run.

#include "results/run_history.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace teplo {

// A history with no layer, or with layers of a single time, draws the empty axes with a note.
void DrawRunMap(QPainter& painter, const QRect& area, const RunHistory& history, char separator);

QImage RunMapImage(const RunHistory& history, QSize size, char separator, double pixelRatio = 1);

// PNG or SVG by the suffix. Raises ResultWriteError.
void SaveRunMap(const QString& path, const RunHistory& history, QSize size, char separator, double pixelRatio = 1);

}  // namespace teplo
