// What the lab report prints at most: texts and the statement cut between characters with a
// note of their length, and a document past the pages it may take refused before it is painted.
#include "results/lab_report.h"
#include "results/report_bounds.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include <string>

namespace teplo {
namespace {

std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t k = 0; k < times; ++k)
        out += piece;
    return out;
}

TEST(ReportBoundsTest, ALongTextIsCutBetweenCharactersAndSaysHowLongItWas)
{
    const struct {
        std::string text;
        std::size_t most;
        std::string shown;
    } cases[] = {
        {"x + 1", 5, "x + 1"},
        {"", 5, ""},
        {"abcdef", 5, "abcde… (показаны первые 5 из 6 знаков)"},
        {Repeated("ф", 7), 3, "ффф… (показаны первые 3 из 7 знаков)"},
        {Repeated("t + ", 1000), kMostReportText, Repeated("t + ", 500) + "… (показаны первые 2000 из 4000 знаков)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportText(c.text, c.most), c.shown) << c.text.substr(0, 20);
}

TEST(ReportBoundsTest, TheValuesOfTheStatementAreCutAlike)
{
    StatementValues values;
    values.Q0 = Repeated("t+", 3000);
    values.k0 = "0,5";
    const StatementValues cut = ReportValues(values);
    EXPECT_EQ(cut.Q0, ReportText(values.Q0, kMostReportText));
    EXPECT_EQ(cut.k0, "0,5");
}

Paragraph Line(const std::string& text, double fontSize = 12)
{
    Paragraph paragraph;
    RunFormat format;
    format.fontSize = fontSize;
    paragraph.Append(text, format);
    return paragraph;
}

// Characters and paragraph ends count, so that neither a long line nor many empty ones pass the
// bound; letters of any size come out no larger than the bound's.
TEST(ReportBoundsTest, TheStatementKeepsItsFirstCharactersInLettersOfBoundedSize)
{
    RichDocument short_{{Line("Постановка задачи", 10), Line("u(x,0) = φ(x)", 1638)}};
    const RichDocument before = short_;
    EXPECT_EQ(BoundStatement(short_), 17u + 1 + 13 + 1);
    ASSERT_EQ(short_.paragraphs.size(), 2u);
    EXPECT_EQ(short_.paragraphs[0].Text(), before.paragraphs[0].Text());
    EXPECT_EQ(short_.paragraphs[1].Text(), before.paragraphs[1].Text());
    EXPECT_EQ(short_.paragraphs[0].runs[0].format.fontSize, 10);
    EXPECT_EQ(short_.paragraphs[1].runs[0].format.fontSize, kMostStatementFontSize);

    RichDocument longLine{{Line("a"), Line(Repeated("б", 3 * kMostStatementCharacters)), Line("c")}};
    EXPECT_EQ(BoundStatement(longLine), 1 + 1 + 3 * kMostStatementCharacters + 1 + 1 + 1);
    ASSERT_EQ(longLine.paragraphs.size(), 2u);
    EXPECT_EQ(longLine.paragraphs[1].Text(), Repeated("б", kMostStatementCharacters - 2));

    RichDocument emptyLines{std::vector<Paragraph>(5 * kMostStatementCharacters)};
    EXPECT_EQ(BoundStatement(emptyLines), 5 * kMostStatementCharacters);
    EXPECT_EQ(emptyLines.paragraphs.size(), kMostStatementCharacters);
}

// A page each: one more than a report may take is refused, and said so, before any is painted.
TEST(ReportBoundsTest, ADocumentOfMorePagesThanAReportMayTakeIsRefused)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat newPage;
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertText(QStringLiteral("1"));
    for (int page = 2; page <= kMostReportPages + 1; ++page) {
        cursor.insertBlock(newPage);
        cursor.insertText(QString::number(page));
    }
    try {
        ReportPdf(document, QStringLiteral("Отчёт"));
        ADD_FAILURE() << "no ReportLayoutError";
    } catch (const ReportLayoutError& e) {
        EXPECT_EQ(std::string(e.what()), "отчёт занял бы 301 страниц, а больше 300 не печатается");
    }
}

}  // namespace
}  // namespace teplo
