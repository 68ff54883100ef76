#include "results/report_document.h"

#include "base/figure_text.h"
#include "engine/numbers.h"
#include "results/report_bounds.h"
#include "results/report_entries.h"
#include "results/rich_text.h"
#include "statement/document_lines.h"
#include "statement/rtf_reader.h"

#include <QFile>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace teplo {
namespace {

// In the layout's pixels, 96 to the inch: the width of the body on A4 less 15 mm margins, and
// the most a picture may take of a page's height.
constexpr double kBodyWidth = kReportPictureSize.width();
constexpr double kPictureHeight = kReportPictureSize.height();
constexpr int kTableDigits = 5;  // eleven values and t abreast fit the body at 8 points
const QString kFontFamily = QStringLiteral("DejaVu Sans");

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QTextCharFormat CharFormat(double points, bool bold = false)
{
    QTextCharFormat format;
    format.setFontFamilies({kFontFamily});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// The text goes into a block of its own, opened before it, so the cursor is left at the end of
// this paragraph and the next helper has to open another block.
void AddParagraph(QTextCursor& cursor, const QString& text, const QTextCharFormat& format,
                  Qt::Alignment alignment = Qt::AlignLeft, double topMargin = 0)
{
    QTextBlockFormat block;
    block.setAlignment(alignment);
    block.setTopMargin(topMargin);
    cursor.insertBlock(block, format);
    cursor.insertText(text, format);
}

void AddHeading(QTextCursor& cursor, const QString& text)
{
    QTextBlockFormat block;
    block.setTopMargin(14);
    block.setBottomMargin(4);
    block.setProperty(kKeepWithNextProperty, true);
    cursor.insertBlock(block, CharFormat(13, true));
    cursor.insertText(text, CharFormat(13, true));
}

void AddTitle(QTextCursor& cursor, const ReportInput& input)
{
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    // A new document already holds one empty block. The title formats that block instead of
    // inserting another, which would leave an empty line at the top; the document must therefore
    // come in empty.
    cursor.setBlockFormat(block);
    cursor.insertText(QStringLiteral("Отчёт о лабораторной работе"), CharFormat(17, true));
    AddParagraph(cursor, QStringLiteral("Численное решение уравнения теплопроводности"), CharFormat(13),
                 Qt::AlignHCenter, 4);
    const QDateTime made = input.made.isValid() ? input.made : QDateTime::currentDateTime();
    // The locale is named outright, so the month is in Russian whatever the system's language.
    const QString date = QLocale(QLocale::Russian).toString(made, QStringLiteral("d MMMM yyyy г., HH:mm"));
    AddParagraph(cursor, input.name.isEmpty() ? date : input.name + QStringLiteral(" — ") + date, CharFormat(11),
                 Qt::AlignHCenter, 4);
}

// As the statement panel fills it; the lines of the kinds not chosen, which it blanks out with
// "*", are left off the page.
std::optional<RichDocument> FilledStatement(const QString& file, const StatementValues& values)
{
    std::optional<RichDocument> document = ReadRtfFile(QFile::encodeName(file).toStdString());
    if (!document)
        return std::nullopt;
    DocumentLines lines(*document);
    FillStatement(lines, values);
    // This has to follow the filling, which is what blanks the lines.
    std::erase_if(document->paragraphs, [](const Paragraph& p) { return p.Text() == kBlankedLine; });
    return document;
}

void AddStatement(QTextCursor& cursor, const ReportInput& input, const StatementValues& values)
{
    // The values are cut before they are filled in, so one huge function text cannot use up the
    // statement's own allowance. BoundStatement runs later, on the filled text without its blanked
    // lines, which thus take nothing from the limit.
    std::optional<RichDocument> statement = FilledStatement(input.statementFile, ReportValues(values));
    // An unreadable or empty statement does not stop the report: a heading and a note stand in its
    // place.
    if (!statement || statement->paragraphs.empty()) {
        AddHeading(cursor, QStringLiteral("Постановка задачи"));
        AddParagraph(cursor, QStringLiteral("Не найден файл постановки задачи (opt/Problem.rtf)."), CharFormat(10));
        return;
    }
    const std::size_t characters = BoundStatement(*statement);
    QTextBlockFormat block;
    block.setTopMargin(14);
    cursor.insertBlock(block);
    InsertRichDocument(cursor, *statement);
    if (characters > kMostStatementCharacters)
        AddParagraph(cursor,
                     QStringLiteral("Постановка задачи показана не полностью: первые %1 из %2 знаков.")
                         .arg(kMostStatementCharacters)
                         .arg(characters),
                     CharFormat(10));
}

QTextTableFormat TableFormat(int headerRows)
{
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorder(0.5);
    format.setBorderBrush(QColor(0xA0, 0xA0, 0xA0));
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setTopMargin(4);
    // Qt repeats the header rows at the top of each page the table runs on to.
    format.setHeaderRowCount(headerRows);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

// A number is never broken at its separator.
void SetCell(QTextTable& table, int row, int col, const QString& text, const QTextCharFormat& format,
             bool header = false, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextTableCell cell = table.cellAt(row, col);
    if (header) {
        // The cell's present format is changed and given back, not replaced by a fresh one, so the
        // spans set by an earlier mergeCells stay.
        QTextCharFormat shade = cell.format();
        shade.setBackground(QColor(0xEE, 0xEE, 0xEE));
        cell.setFormat(shade);
    }
    QTextCursor at = cell.firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    // Left-aligned body cells may still wrap, so long names and values fold within their column.
    block.setNonBreakableLines(header || alignment == Qt::AlignRight);
    at.setBlockFormat(block);
    at.insertText(text, format);
}

void AddRowsTable(QTextCursor& cursor, const QString& nameHeading, const std::vector<ReportRow>& rows)
{
    QTextTableFormat format = TableFormat(1);
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 50), QTextLength(QTextLength::PercentageLength, 50)});
    QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()) + 1, 2, format);
    const QTextCharFormat head = CharFormat(10, true), body = CharFormat(10);
    SetCell(*table, 0, 0, nameHeading, head, true);
    SetCell(*table, 0, 1, QStringLiteral("Значение"), head, true);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SetCell(*table, static_cast<int>(k) + 1, 0, Text(rows[k].name), body);
        SetCell(*table, static_cast<int>(k) + 1, 1, Text(rows[k].value), body);
    }
    cursor.movePosition(QTextCursor::End);
}

// The first kMostReportParameters of the table, with a note of how many it holds.
void AddParameters(QTextCursor& cursor, std::vector<ReportRow> parameters)
{
    AddHeading(cursor, QStringLiteral("Параметры функций"));
    if (parameters.empty()) {
        AddParagraph(cursor, QStringLiteral("Параметров нет."), CharFormat(10));
        return;
    }
    // The note is written before the resize, while size() still gives the full number.
    if (parameters.size() > kMostReportParameters) {
        AddParagraph(
            cursor,
            QStringLiteral("Показаны первые %1 из %2 параметров.").arg(kMostReportParameters).arg(parameters.size()),
            CharFormat(10));
        parameters.resize(kMostReportParameters);
    }
    AddRowsTable(cursor, QStringLiteral("Параметр"), parameters);
}

void AddPicture(QTextCursor& cursor, QTextDocument& document, const QString& heading, const QImage& image,
                const QString& resource)
{
    AddHeading(cursor, heading);
    // The size is in logical pixels: an image 1200 pixels wide with ratio 2 counts as 600, so a
    // sharper picture is not printed larger.
    const QSizeF shown = image.deviceIndependentSize();
    // The smallest factor wins, which keeps the proportions and both limits. A picture twice as
    // wide as the body gets at most 0.5, and a small one is enlarged no more than 1.5 times.
    const double scale = std::min({kBodyWidth / shown.width(), kPictureHeight / shown.height(), 1.5});
    // The image format below finds the picture by this name, so each picture of a document needs a
    // name of its own; a repeated one would replace the earlier image.
    document.addResource(QTextDocument::ImageResource, QUrl(resource), image);
    QTextImageFormat format;
    format.setName(resource);
    format.setWidth(shown.width() * scale);
    format.setHeight(shown.height() * scale);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(block);
    cursor.insertImage(format);
}

void AddTextTable(QTextCursor& cursor, const ReportTable& table)
{
    AddHeading(cursor, table.heading);
    if (!table.note.isEmpty())
        AddParagraph(cursor, table.note, CharFormat(10));
    const int columns = static_cast<int>(table.table.titles.size());
    QTextTable* grid = cursor.insertTable(static_cast<int>(table.table.rows.size()) + 1, columns, TableFormat(1));
    const QTextCharFormat head = CharFormat(8, true), body = CharFormat(8);
    for (int c = 0; c < columns; ++c)
        SetCell(*grid, 0, c, table.table.titles[c], head, true, Qt::AlignRight);
    // A row shorter than the titles leaves its last cells empty, and values beyond the last title
    // are not shown.
    for (std::size_t r = 0; r < table.table.rows.size(); ++r)
        for (int c = 0; c < columns && c < table.table.rows[r].size(); ++c)
            SetCell(*grid, static_cast<int>(r) + 1, c, table.table.rows[r][c], body, false, Qt::AlignRight);
    cursor.movePosition(QTextCursor::End);
}

// One table for each run of layers on the same nodes: a row per layer, its number, t and u
// at up to 11 evenly spread nodes under a heading row of their x.
void AddLayerTables(QTextCursor& cursor, const std::vector<const Layer*>& layers)
{
    const char separator = DecimalSeparator();
    auto number = [separator](double value) { return Text(FigureText(value, separator, kTableDigits)); };
    const QTextCharFormat head = CharFormat(8, true), body = CharFormat(8);
    for (std::size_t first = 0; first < layers.size();) {
        std::size_t end = first + 1;
        while (end < layers.size() && layers[end]->x == layers[first]->x)
            ++end;
        const Layer& top = *layers[first];
        const std::vector<std::size_t> nodes = EvenlyChosen(std::min(top.x.size(), top.u.size()), kTableNodes);
        const int columns = static_cast<int>(nodes.size()) + 2;
        QTextTable* table = cursor.insertTable(static_cast<int>(end - first) + 2, columns, TableFormat(2));
        table->mergeCells(0, 0, 2, 1);
        table->mergeCells(0, 1, 2, 1);
        table->mergeCells(0, 2, 1, columns - 2);
        SetCell(*table, 0, 0, QStringLiteral("Слой"), head, true);
        SetCell(*table, 0, 1, QStringLiteral("t"), head, true);
        SetCell(*table, 0, 2, QStringLiteral("u(x,t) в узлах x"), head, true, Qt::AlignHCenter);
        for (std::size_t c = 0; c < nodes.size(); ++c)
            SetCell(*table, 1, static_cast<int>(c) + 2, number(top.x[nodes[c]]), head, true, Qt::AlignRight);
        for (std::size_t k = first; k < end; ++k) {
            const int row = static_cast<int>(k - first) + 2;
            SetCell(*table, row, 0, QString::number(layers[k]->number), body, false, Qt::AlignRight);
            SetCell(*table, row, 1, number(layers[k]->t), body, false, Qt::AlignRight);
            for (std::size_t c = 0; c < nodes.size(); ++c)
                SetCell(*table, row, static_cast<int>(c) + 2, number(layers[k]->u[nodes[c]]), body, false,
                        Qt::AlignRight);
        }
        cursor.movePosition(QTextCursor::End);
        first = end;
    }
}

void AddLayers(QTextCursor& cursor, const std::vector<Layer>& layers, std::size_t layerCount)
{
    AddHeading(cursor, QStringLiteral("Значения u(x,t) в узлах"));
    std::vector<const Layer*> chosen;
    for (std::size_t k : EvenlyChosen(layers.size(), kMostTableLayers))
        chosen.push_back(&layers[k]);
    const std::size_t count = std::max(layers.size(), layerCount);
    if (chosen.size() < count)
        AddParagraph(cursor,
                     QStringLiteral("Показаны %1 из %2 слоёв, выбранные равномерно.").arg(chosen.size()).arg(count),
                     CharFormat(10));
    if (chosen.empty())
        AddParagraph(cursor, QStringLiteral("Слоёв нет."), CharFormat(10));
    AddLayerTables(cursor, chosen);
}

}  // namespace

void BuildReportDocument(QTextDocument& document, const TExperiment& experiment, const EntryBoxes& boxes,
                         const ParamTable& params, const ReportInput& input)
{
    QFont font(kFontFamily);
    font.setPointSize(10);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    AddTitle(cursor, input);
    AddStatement(cursor, input, StatementValuesOf(experiment, boxes));

    AddHeading(cursor, QStringLiteral("Параметры эксперимента"));
    AddRowsTable(cursor, QStringLiteral("Величина"), ExperimentEntries(experiment, boxes));
    AddParameters(cursor, ParameterRows(params));

    if (!input.chart.isNull())
        AddPicture(cursor, document, QStringLiteral("График u(x,t)"), input.chart, QStringLiteral("teplo:chart"));
    for (std::size_t k = 0; k < input.figures.size(); ++k)
        AddPicture(cursor, document,
                   QStringLiteral("График u(x,t), добавленный в отчёт: ") +
                       FigureMoment(input.figures[k].layer, input.figures[k].t, DecimalSeparator()),
                   input.figures[k].image, QStringLiteral("teplo:figure%1").arg(k));
    if (!input.map.isNull())
        AddPicture(cursor, document, QStringLiteral("Карта u(x,t)"), input.map, QStringLiteral("teplo:map"));
    for (std::size_t k = 0; k < input.pictures.size(); ++k)
        AddPicture(cursor, document, input.pictures[k].heading, input.pictures[k].image,
                   QStringLiteral("teplo:picture%1").arg(k));
    for (const ReportTable& table : input.tables)
        AddTextTable(cursor, table);
    if (!input.layers.empty() || input.tables.empty())
        AddLayers(cursor, input.layers, input.layerCount);
}

}  // namespace teplo
