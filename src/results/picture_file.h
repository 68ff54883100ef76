#pragma once
// A picture drawn with QPainter, as PNG or SVG: the file type chosen by the name's suffix.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace teplo {

enum class PictureFormat { Png, Svg };

// By the suffix, in any letter case: ".png" or ".svg"; none for anything else.
std::optional<PictureFormat> PictureFormatOf(const QString& path);

// Draws on a painter over a rectangle of the picture's size, in its logical pixels.
using DrawPicture = std::function<void(QPainter&, const QRect&)>;

// size × pixelRatio pixels on white; the drawing sees `size` (a ratio above 1 draws sharper).
QImage PictureImage(QSize size, double pixelRatio, const DrawPicture& draw);

// The PictureImage as PNG, or SVG of `size`.
QByteArray PictureBytes(PictureFormat format, QSize size, double pixelRatio, const DrawPicture& draw);

// Raises ResultWriteError, also for a name that is neither .png nor .svg.
void SavePicture(const QString& path, QSize size, double pixelRatio, const DrawPicture& draw);

}  // namespace teplo
