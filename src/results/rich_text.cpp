#include "results/rich_text.h"

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace teplo {
namespace {

Qt::Alignment AlignmentOf(ParagraphAlignment alignment)
{
    switch (alignment) {
    case ParagraphAlignment::Center: return Qt::AlignHCenter;
    case ParagraphAlignment::Right: return Qt::AlignRight;
    case ParagraphAlignment::Justify: return Qt::AlignJustify;
    case ParagraphAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat CharFormatOf(const RunFormat& run)
{
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setFontPointSize(run.fontSize);
    // A run without a colour sets no foreground at all, which leaves the choice to whatever paints
    // the document.
    if (run.color)
        format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
    return format;
}

QTextBlockFormat BlockFormatOf(const Paragraph& paragraph)
{
    QTextBlockFormat format;
    format.setAlignment(AlignmentOf(paragraph.alignment));
    return format;
}

}  // namespace

void InsertRichDocument(QTextCursor& cursor, const RichDocument& source)
{
    bool first = true;
    for (const Paragraph& paragraph : source.paragraphs) {
        // The mark's format goes to the block itself, so a paragraph without runs still keeps its
        // font size and line height.
        const QTextCharFormat mark = CharFormatOf(paragraph.markFormat);
        // The cursor already stands in a block, so the first paragraph reformats it; inserting a
        // block here would leave an empty one ahead of the text.
        if (first) {
            cursor.setBlockFormat(BlockFormatOf(paragraph));
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(BlockFormatOf(paragraph), mark);
        }
        for (const TextRun& run : paragraph.runs)
            cursor.insertText(QString::fromStdString(run.text), CharFormatOf(run.format));
    }
}

}  // namespace teplo
