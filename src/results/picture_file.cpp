/*
 * Runs a caller's drawing function over a white raster image or an SVG generator, collects the
 * encoded result in memory and only then writes it out. The drawing gets the same logical
 * rectangle in both cases, so one function serves both formats.
 */
#include "results/picture_file.h"

#include "results/output_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace teplo {

std::optional<PictureFormat> PictureFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return PictureFormat::Png;
    if (suffix == QLatin1String("svg"))
        return PictureFormat::Svg;
    return std::nullopt;
}

QImage PictureImage(QSize size, double pixelRatio, const DrawPicture& draw)
{
    // A size of 300 × 200 at ratio 2 makes 600 × 400 pixels, while the painter still works in 300
    // × 200 units because the image carries the ratio.
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRect(QPoint(0, 0), size));
    // Painting must be over before the image is handed out.
    painter.end();
    return image;
}

QByteArray PictureBytes(PictureFormat format, QSize size, double pixelRatio, const DrawPicture& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRect area(QPoint(0, 0), size);
    if (format == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(area);
        QPainter painter(&svg);
        draw(painter, area);
        painter.end();  // writes the end of the document
        return bytes;
    }
    PictureImage(size, pixelRatio, draw).save(&buffer, "PNG");
    return bytes;
}

void SavePicture(const QString& path, QSize size, double pixelRatio, const DrawPicture& draw)
{
    // The name is checked before anything is drawn, so an unsuitable suffix costs no drawing and
    // touches no file.
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        throw ResultWriteError(
            QStringLiteral("Не удалось записать файл «%1»: картинка сохраняется в файл .png или .svg.")
                .arg(QDir::toNativeSeparators(path))
                .toStdString());
    SaveResultFile(path, PictureBytes(*format, size, pixelRatio, draw));
}

}  // namespace teplo
