#include "statement/document_lines.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

const RunFormat kItalic = test::Italic();
const RunFormat kBold = test::Bold();

Paragraph Of(std::vector<TextRun> runs)
{
    Paragraph paragraph;
    paragraph.runs = std::move(runs);
    return paragraph;
}

TEST(DocumentLines, ReplacedLineKeepsTheRunsOfWhatStays)
{
    RichDocument document;
    document.paragraphs = {
        Of({{"Длина ", {}}, {"L", kItalic}, {" = ", {}}}),
        Of({{"mu=", {}}, {"μ(t)", kItalic}}),
        Of({{"u(0,t) = μ(t),", kItalic}}),
        Of({{"Д", {}}, {"а", kBold}}),
        Paragraph{.runs = {}, .alignment = ParagraphAlignment::Center, .markFormat = kBold},
    };
    DocumentLines lines(document);
    lines.ReplaceLine(0, lines.LineText(0) + "10");
    // Only "mu=" is common to both texts, so the italic run goes and 0,6 joins the plain one.
    lines.ReplaceLine(1, "mu=0,6");
    lines.ReplaceLine(2, "*");
    lines.ReplaceLine(3, "Дж");  // а and ж share their first byte: the kept start ends after Д
    // With no runs to take a format from, the new text gets the paragraph's markFormat.
    lines.ReplaceLine(4, "x");
    // Indexes past either end change nothing and add no line.
    lines.ReplaceLine(5, "outside");
    lines.ReplaceLine(-1, "outside");

    EXPECT_EQ(lines.LineCount(), 5);
    EXPECT_EQ(document.paragraphs[0].runs, (std::vector<TextRun>{{"Длина ", {}}, {"L", kItalic}, {" = 10", {}}}));
    EXPECT_EQ(document.paragraphs[1].runs, (std::vector<TextRun>{{"mu=0,6", {}}}));
    EXPECT_EQ(document.paragraphs[2].runs, (std::vector<TextRun>{{"*", kItalic}}));
    EXPECT_EQ(document.paragraphs[3].runs, (std::vector<TextRun>{{"Дж", {}}}));
    EXPECT_EQ(document.paragraphs[4].runs, (std::vector<TextRun>{{"x", kBold}}));
    EXPECT_EQ(document.paragraphs[4].alignment, ParagraphAlignment::Center);
    EXPECT_EQ(lines.LineText(5), "");
}

}  // namespace
}  // namespace teplo
