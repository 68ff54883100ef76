// A damaged statement file, read and filled as the statement panel does: whatever the
// bytes, the lines that are there get their values, no line is added, and the text
// stays well-formed.

#include "statement/document_lines.h"
#include "statement/rtf_reader.h"
#include "statement/statement_filler.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

using test::IsValidUtf8;
using test::ParagraphTexts;

// Located from this source file's own path. A file that can't be opened gives an empty string,
// which the size assertion in the truncation test catches.
std::string ProblemBytes()
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "opt" / "Problem.rtf";
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Kinds 1 and 2 choose the flux block on the left and the exchange block on the right. The fields
// of the other blocks, such as mu and h0, are set too, so a blanked line shows that the kind
// decided it and not a missing value.
StatementValues Values()
{
    StatementValues v;
    v.leftKind = 1;
    v.rightKind = 2;
    v.L = "10";
    v.aa = "1,5";
    v.b = "-2";
    v.f = "0,6";
    v.fi = "sin ( x )";
    v.mu = "0,6";
    v.nu = "0,7";
    v.Q0 = "t";
    v.QL = "f1 ( t )";
    v.k0 = "0,5";
    v.kL = "0,4";
    v.h0 = "0,3";
    v.hL = "0,2";
    return v;
}

// The lines that keep their own text and get a value after it.
const std::vector<std::pair<int, std::string StatementValues::*>> kValueLines = {
    {5, &StatementValues::L}, {6, &StatementValues::aa},  {7, &StatementValues::b},
    {8, &StatementValues::f}, {11, &StatementValues::fi},
};

// Reads and fills the bytes; checks what must hold of any statement.
void ExpectFilledSoundly(std::string_view bytes)
{
    RichDocument document = ParseRtf(bytes);
    // Taken before the filling, because DocumentLines changes the document in place.
    const std::vector<std::string> before = ParagraphTexts(document);
    const StatementValues values = Values();
    DocumentLines lines(document);
    FillStatement(lines, values);

    // Fatal, since the loop below uses the same line numbers to index the earlier texts.
    ASSERT_EQ(lines.LineCount(), static_cast<int>(before.size()));
    for (const auto& [line, field] : kValueLines) {
        if (line < lines.LineCount()) {
            EXPECT_EQ(lines.LineText(line), before[static_cast<std::size_t>(line)] + values.*field) << line;
        }
    }
    // The chosen kinds: the left flux block and the right exchange block get their
    // values; the temperature blocks are blanked.
    for (const auto& [line, text] : std::vector<std::pair<int, std::string>>{
             {15, "*"}, {17, "*"}, {19, "Q0=t"}, {20, "k0=0,5"}, {28, "QL=f1 ( t )"}, {29, "hL=0,2"}}) {
        if (line < lines.LineCount()) {
            EXPECT_EQ(lines.LineText(line), text) << line;
        }
    }
    for (const Paragraph& paragraph : document.paragraphs)
        for (const TextRun& run : paragraph.runs) {
            EXPECT_FALSE(run.text.empty());
            EXPECT_TRUE(IsValidUtf8(run.text));
        }
}

TEST(StatementExtremes, TheStatementCutAtAnyByteFillsTheLinesItHas)
{
    const std::string bytes = ProblemBytes();
    ASSERT_GT(bytes.size(), 1000u);
    ASSERT_GE(ParseRtf(bytes).paragraphs.size(), 30u);
    // Runs from empty input up to and including the whole file.
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
        SCOPED_TRACE(size);
        ExpectFilledSoundly(std::string_view(bytes).substr(0, size));
        // A fatal assertion in the helper leaves only the helper, so without this check one fault
        // would be reported again for each longer cut.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(StatementExtremes, UnbalancedBracesAnywhereFillSoundly)
{
    const std::string bytes = ProblemBytes();
    for (const char* brace : {"{", "}", "}}}}", "{{{{"}) {
        for (std::size_t at = 0; at < bytes.size(); at += 29) {
            SCOPED_TRACE(std::string(brace) + " at " + std::to_string(at));
            // A fresh copy each time, so that exactly one insertion is tested.
            std::string damaged = bytes;
            damaged.insert(at, brace);
            ExpectFilledSoundly(damaged);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

TEST(StatementExtremes, BinaryBytesFillSoundly)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Odd seeds give bare noise, even seeds put the noise inside an opened RTF group.
        std::string bytes = seed % 2 ? "" : std::string(R"({\rtf1\ansi\ansicpg1251 )");
        for (int i = 0; i < 1 << 16; ++i)
            bytes += static_cast<char>(random());
        ExpectFilledSoundly(bytes);
    }
}

TEST(StatementExtremes, AStatementOfFewerLinesGetsOnlyTheLinesItHas)
{
    for (int count = 0; count <= 31; ++count) {
        SCOPED_TRACE(count);
        std::string rtf = R"({\rtf1 )";
        // The \par stands between lines and not after the last; the assertion below confirms the
        // count.
        for (int line = 0; line < count; ++line)
            rtf += "line " + std::to_string(line) + (line + 1 < count ? R"(\par )" : "");
        rtf += "}";
        ASSERT_EQ(ParseRtf(rtf).paragraphs.size(), static_cast<std::size_t>(count));
        ExpectFilledSoundly(rtf);
    }
}

}  // namespace
}  // namespace teplo
