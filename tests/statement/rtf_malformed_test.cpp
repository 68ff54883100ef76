// Malformed and hostile input: the reader must finish, keep what it could read and
// produce well-formed UTF-8 only.

#include "statement/rtf_reader.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace teplo {
namespace {

using test::Colored;
using test::IsValidUtf8;
using test::Italic;
using test::ParagraphTexts;
using test::Sized;
using namespace std::string_literals;

// A document with no paragraphs passes, which the cases expecting no text rely on.
void ExpectWellFormed(const RichDocument& document)
{
    for (const Paragraph& paragraph : document.paragraphs)
        for (const TextRun& run : paragraph.runs) {
            EXPECT_FALSE(run.text.empty());
            EXPECT_TRUE(IsValidUtf8(run.text));
        }
}

struct MalformedCase {
    std::string rtf;
    // The text of each paragraph in order; an empty list means no paragraph at all, not one blank
    // paragraph.
    std::vector<std::string> paragraphs;
};

TEST(RtfMalformed, TruncatedOrUnbalancedInputKeepsWhatWasRead)
{
    const std::vector<MalformedCase> cases = {
        {"", {}},
        {"{", {}},
        {R"({\rtf1 abc)", {"abc"}},
        {R"({\rtf1 a\par b)", {"a", "b"}},
        {R"({\rtf1 a\)", {"a"}},
        {R"({\rtf1 a\')", {"a"}},
        {R"({\rtf1 a\'4)", {"a4"}},
        {R"({\rtf1 a\'zz)", {"azz"}},
        {R"({\rtf1 a\u)", {"a"}},
        {R"({\rtf1 a\u-)", {"a-"}},
        {R"({\rtf1 a\u1055)", {"aП"}},
        {R"({\rtf1 a\fs-)", {"a-"}},
        {R"({\rtf1 a{\b b{\i c)", {"abc"}},
        {R"({\rtf1 a{\*\skipped b)", {"a"}},
        {R"({\rtf1{\colortbl;\red255)", {}},
        {R"({\rtf1 a}}}} b)", {"a"}},
        {R"(}}}{\rtf1 a})", {"a"}},
        {R"({{{{\rtf1 a)", {"a"}},
        {R"({\rtf1 a\bin)", {"a"}},
        {R"({\rtf1 a\bin-5 b})", {"ab"}},
        {R"({\rtf1 a\bin99999999999999 bcd})", {"a"}},
        {"{\\rtf1 a\0b\x01\x1f"
         "c}"s,
         {"abc"}},
    };
    for (const MalformedCase& c : cases) {
        const RichDocument document = ParseRtf(c.rtf);
        EXPECT_EQ(ParagraphTexts(document), c.paragraphs) << c.rtf;
        ExpectWellFormed(document);
    }
}

TEST(RtfMalformed, HugeNumbersAreBounded)
{
    const RichDocument document =
        ParseRtf(R"({\rtf1{\colortbl;\red99999999999999999999\green-99999999999999999999\blue1;})"
                 R"(\fs99999999999999999999 a\fs-99999999999999999999 b\cf99999999999999999999 c)"
                 R"(\u99999999999999999999?\u-99999999999999999999?\ansicpg99999999999999999999\'e9)"
                 R"({\uc99999999999999999999\u1055 skipped to the group's end}\uc-7\u1088 x\cf1 y})");
    ASSERT_EQ(document.paragraphs.size(), 1u);
    const std::vector<TextRun> expected = {
        {"a", Sized(kMaxRtfHalfPoints / 2.0)},
        {"bc\uFFFD\uFFFD\uFFFDПрx", {}},
        {"y", Colored({255, 0, 1})},
    };
    EXPECT_EQ(document.paragraphs[0].runs, expected);
}

TEST(RtfMalformed, LongControlWordIsOneUnknownWord)
{
    // The digit is the word's parameter and the space its delimiter, so neither shows up in the
    // text.
    const std::string rtf = "{\\rtf1 a\\" + std::string(1'000'000, 'b') + "1 c}";
    EXPECT_EQ(ParagraphTexts(ParseRtf(rtf)), std::vector<std::string>{"ac"});
}

TEST(RtfMalformed, DeepNestingDropsOnlyTheGroupsBeyondTheLimit)
{
    constexpr int kDepth = 1'000'000;
    // The closing braces of dropped groups must still be matched with their opening ones, or the b
    // after them would be lost or land outside the document.
    const std::string deep = std::string(kDepth, '{') + "lost" + std::string(kDepth, '}');
    EXPECT_EQ(ParagraphTexts(ParseRtf("{\\rtf1 a" + deep + "\\b b}")), std::vector<std::string>{"ab"});
    EXPECT_EQ(ParagraphTexts(ParseRtf("{\\rtf1 a" + std::string(kDepth, '{'))), std::vector<std::string>{"a"});
}

TEST(RtfMalformed, GroupsUpToTheLimitRestoreTheirFormats)
{
    const auto nested = [](int inner) {
        return ParseRtf("{\\rtf1 " + std::string(inner, '{') + "\\i x" + std::string(inner, '}') + "y}");
    };
    // The outer \rtf1 group takes one level, so this many inner groups reach the limit exactly.
    // One more loses x, but y in the outer group remains.
    const RichDocument deepest = nested(kMaxRtfGroupDepth - 1);
    ASSERT_EQ(deepest.paragraphs.size(), 1u);
    EXPECT_EQ(deepest.paragraphs[0].runs, (std::vector<TextRun>{{"x", Italic()}, {"y", {}}}));
    EXPECT_EQ(ParagraphTexts(nested(kMaxRtfGroupDepth)), std::vector<std::string>{"y"});
}

TEST(RtfMalformed, RandomBytesGiveWellFormedText)
{
    // The fixed seed makes a failing round repeatable with the same standard library; the
    // distributions' results may differ between libraries.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    // Mostly RTF's own punctuation, so that random groups, words and escapes arise.
    const std::string alphabet = "{}\\'u-0123456789abfiparcsx;* ";
    // The upper bound is inclusive, hence the minus one.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 200; ++round) {
        std::string rtf = "{\\rtf1\\ansicpg1251 ";
        // 64 of 256 values choose an arbitrary byte, so about a quarter of the input is noise and
        // the rest comes from the alphabet.
        for (int i = 0; i < 5000; ++i)
            rtf += byte(random) < 64 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
        ExpectWellFormed(ParseRtf(rtf));
    }
}

}  // namespace
}  // namespace teplo
