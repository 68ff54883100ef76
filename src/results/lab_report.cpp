#include "results/lab_report.h"

#include "base/figure_text.h"
#include "results/output_file.h"
#include "results/report_bounds.h"
#include "results/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace teplo {
namespace {

constexpr double kMarginMm = 15;
constexpr double kFooterMm = 8;  // of the page's body, for its number
constexpr int kResolution = 600;

// The layout stacks the pages in one tall column, so with pages 1000 high a y of 2500 lies on page
// 2, counted from 0.
int PageOf(double y, double pageHeight) { return static_cast<int>(std::floor(y / pageHeight)); }

// A heading left alone at the foot of a page goes to the next one, with what follows it.
void KeepHeadingsWithNext(QTextDocument& document)
{
    const double pageHeight = document.pageSize().height();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // The order matters: a break set on one heading shifts all that follows, and later headings
    // are measured by the layout as it then stands.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlock next = block.next();
        if (!next.isValid() || !block.blockFormat().hasProperty(kKeepWithNextProperty))
            continue;
        // The heading's top is compared with the bottom of the next block, so a paragraph that
        // begins under the heading but ends on the following page takes the heading along too.
        const int page = PageOf(layout->blockBoundingRect(block).top(), pageHeight);
        if (page == PageOf(layout->blockBoundingRect(next).bottom(), pageHeight))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

// What the report holds is bounded, so that it fits well within this; a document that does not
// is refused before a page is painted, rather than written as a page with nothing on it.
void CheckPages(int pages)
{
    if (pages > kMostReportPages)
        throw ReportLayoutError(QStringLiteral("отчёт занял бы %1 страниц, а больше %2 не печатается")
                                    .arg(pages)
                                    .arg(kMostReportPages)
                                    .toStdString());
}

void PrintPages(QTextDocument& document, QPdfWriter& writer)
{
    QPainter painter(&writer);
    if (!painter.isActive())
        throw ReportLayoutError("страницы отчёта не удалось начать");
    // The painter's origin is already the corner within the margins, so only the size of the paint
    // rectangle is used, not its offset.
    const QRectF body(QPointF(0, 0), writer.pageLayout().paintRectPixels(writer.resolution()).size());
    // 8 mm at 600 dots to the inch is 8 / 25.4 · 600, about 189 pixels, taken off each page's
    // height so that the text never reaches the number.
    const double footer = kFooterMm / 25.4 * writer.resolution();
    // Fonts sized in points are measured for the writer's resolution from here on; laid out for
    // the screen, the text would come out tiny on the page.
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(QSizeF(body.width(), body.height() - footer));
    CheckPages(document.pageCount());
    KeepHeadingsWithNext(document);

    const double pageHeight = document.pageSize().height();
    const int pages = document.pageCount();
    // Counted again, since headings moved to a new page can add pages; this final count is also
    // the total printed in each footer.
    CheckPages(pages);
    QFont numberFont(QStringLiteral("DejaVu Sans"));
    numberFont.setPointSize(9);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !writer.newPage())
            throw ReportLayoutError("новую страницу отчёта не удалось начать");
        painter.save();
        // Page 2 is drawn by lifting the document two page heights; the clip is in the document's
        // coordinates and limits the layout to what meets this page. The restore brings back page
        // coordinates for the footer.
        painter.translate(0, -page * pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * pageHeight, body.width(), pageHeight);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(numberFont);
        painter.drawText(QRectF(0, body.height() - footer, body.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("%1 из %2").arg(page + 1).arg(pages));
    }
}

}  // namespace

QString FigureMoment(std::int64_t layer, double t, char separator)
{
    return QStringLiteral("слой %1, t = %2").arg(layer).arg(QString::fromStdString(FigureText(t, separator)));
}

QByteArray LabReportPdf(const TExperiment& experiment, const EntryBoxes& boxes, const ParamTable& params,
                        const ReportInput& input)
{
    QTextDocument document;
    BuildReportDocument(document, experiment, boxes, params, input);
    return ReportPdf(document, QStringLiteral("Отчёт о лабораторной работе: ") + input.name);
}

QByteArray ReportPdf(QTextDocument& document, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Teplo — численное решение уравнения теплопроводности"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    // The painter lives inside PrintPages, and its end finishes the PDF, so the bytes are complete
    // when the call returns.
    PrintPages(document, writer);
    return bytes;
}

void SaveLabReport(const QString& path, const TExperiment& experiment, const EntryBoxes& boxes,
                   const ParamTable& params, const ReportInput& input)
{
    QByteArray pdf;
    try {
        pdf = LabReportPdf(experiment, boxes, params, input);
    } catch (const ReportLayoutError& e) {
        RaiseWriteError(path, QString::fromStdString(e.what()));
    }
    SaveResultFile(path, pdf);
}

}  // namespace teplo
