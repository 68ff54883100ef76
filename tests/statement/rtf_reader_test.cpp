#include "statement/rtf_reader.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace teplo {
namespace {

using test::Bold;
using test::Colored;
using test::Italic;
using test::ParagraphTexts;
using test::Sized;
using test::Underlined;

struct FormatCase {
    const char* rtf;
    std::vector<TextRun> runs;  // of the first paragraph
};

constexpr RgbColor kRed{255, 0, 0};
constexpr RgbColor kSky{0, 128, 255};

TEST(RtfReader, ReadsCharacterFormats)
{
    const std::vector<FormatCase> cases = {
        {R"({\rtf1 a {\b b} c})", {{"a ", {}}, {"b", Bold()}, {" c", {}}}},
        {R"({\rtf1\b a\b0 b})", {{"a", Bold()}, {"b", {}}}},
        {R"({\rtf1\i a\i0 b})", {{"a", Italic()}, {"b", {}}}},
        {R"({\rtf1\ul a\ulnone b\ul c\ul0 d})", {{"a", Underlined()}, {"b", {}}, {"c", Underlined()}, {"d", {}}}},
        {R"({\rtf1\fs32 a\fs b})", {{"a", Sized(16)}, {"b", {}}}},
        {R"({\rtf1\fs21 a})", {{"a", Sized(10.5)}}},
        {R"({\rtf1\i a{\b b{\ul c}d}e})",
         {{"a", Italic()},
          {"b", Bold(Italic())},
          {"c", Bold(Italic(Underlined()))},
          {"d", Bold(Italic())},
          {"e", Italic()}}},
        {R"({\rtf1{\colortbl;\red255\green0\blue0;}\b\i\ul\fs40\cf1 a\plain b})",
         {{"a", Bold(Italic(Underlined(Sized(20, Colored(kRed)))))}, {"b", {}}}},
        {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue255;}\cf2 a\cf1 b\cf0 c\cf7 d\cf-1 e})",
         {{"a", Colored(kSky)}, {"b", Colored(kRed)}, {"cde", {}}}},
        // a colour table entry without components is the default colour; missing ones are 0
        {R"({\rtf1{\colortbl\red9;;\green7;}\cf0 a\cf1 b\cf2 c})",
         {{"a", Colored({9, 0, 0})}, {"b", {}}, {"c", Colored({0, 7, 0})}}},
        {R"({\rtf1{\colortbl;\red300\green-4\blue128;}\cf1 a})", {{"a", Colored({255, 0, 128})}}},
    };
    for (const FormatCase& c : cases) {
        const RichDocument document = ParseRtf(c.rtf);
        ASSERT_FALSE(document.paragraphs.empty()) << c.rtf;
        EXPECT_EQ(document.paragraphs[0].runs, c.runs) << c.rtf;
    }
}

struct TextCase {
    const char* rtf;
    std::vector<std::string> paragraphs;
};

// The number of paragraphs counts as well as their text: {""} is one empty paragraph, {} is none.
// The comparison is not fatal, so the remaining rows still run.
void ExpectParagraphs(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(ParagraphTexts(ParseRtf(c.rtf)), c.paragraphs) << c.rtf;
}

TEST(RtfReader, SplitsParagraphsAndKeepsBreaksAndEscapes)
{
    // \par ends a paragraph and does not open the next, so "a\par b\par" and "a\par b" both give
    // two. A raw line break in the source vanishes, but one after a backslash acts like \par.
    // Unknown words and symbols leave nothing behind, which is why \| and \: contribute only the
    // spaces around them.
    ExpectParagraphs({
        {R"({\rtf1 a\par b\par})", {"a", "b"}},
        {R"({\rtf1 a\par b})", {"a", "b"}},
        {R"({\rtf1 a\par\par b\par})", {"a", "", "b"}},
        {R"({\rtf1 \par})", {""}},
        {R"({\rtf1 })", {}},
        {"{\\rtf1 a\\\nb\\\r\nc}", {"a", "b", "c"}},
        {R"({\rtf1 a\sect b\page c\row d})", {"a", "b", "c", "d"}},
        {R"({\rtf1 a\line b\tab c	d\cell e})", {"a\u2028b\tc\td\te"}},
        {"{\\rtf1 a\r\nb\nc\rd}", {"abcd"}},
        {R"({\rtf1 \\ \{ \} \~ \- \_ \| \:})", {"\\ { } \u00A0 \u00AD \u2011  "}},
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\emspace\enspace})",
         {"\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u2003\u2002"}},
        {R"({\rtf1 \unknownword a\unknown-12 b\x99 c})", {"abc"}},
        {R"({\rtf1\b1a\b0 b})", {"ab"}},
    });
}

TEST(RtfReader, KeepsParagraphAlignmentAndMarkFormat)
{
    // Alignment carries over \par until it is changed, \pard resets it to left, and closing a
    // group restores the outer value: d is justified, the paragraph after its group is left again.
    const RichDocument document = ParseRtf(R"({\rtf1\qc a\par\qr b\par\pard c\par{\qj d\par}\b\fs30\par})");
    std::vector<ParagraphAlignment> alignments;
    for (const Paragraph& paragraph : document.paragraphs)
        alignments.push_back(paragraph.alignment);
    using enum ParagraphAlignment;
    EXPECT_EQ(alignments, (std::vector{Center, Right, Left, Justify, Left}));
    ASSERT_EQ(document.paragraphs.size(), 5u);
    EXPECT_TRUE(document.paragraphs[4].runs.empty());
    // An empty paragraph has no run to carry a format, so bold and 15 points (\fs30) survive only
    // in its mark format.
    EXPECT_EQ(document.paragraphs[4].markFormat, Bold(Sized(15)));

    // A paragraph ended by the closing brace instead of \par takes the alignment and format in
    // force at that point.
    const RichDocument unterminated = ParseRtf(R"({\rtf1\qc\i a})");
    ASSERT_EQ(unterminated.paragraphs.size(), 1u);
    EXPECT_EQ(unterminated.paragraphs[0].alignment, ParagraphAlignment::Center);
    EXPECT_EQ(unterminated.paragraphs[0].markFormat, Italic());
}

TEST(RtfReader, DecodesBytesInTheCodePageOfDocumentOrFont)
{
    // A font's character set wins over the document's code page: under \ansicpg1251 the byte e4 is
    // ä in a font of charset 0 and д in one of charset 204. A font without a charset, or with
    // charset 2, leaves the document's page in force. The \deff font applies before the first \f
    // and again after \plain. With code page 1250 the byte becomes U+FFFD, and control bytes other
    // than tab are dropped.
    ExpectParagraphs({
        {R"({\rtf1\ansi caf\'e9 \'80\'85})", {"café €…"}},
        {R"({\rtf1\ansi\ansicpg1252 \'C4\'e4})", {"Ää"}},
        {R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'b8\'a8})", {"Привет, ёЁ"}},
        {"{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0}", {"Пр"}},
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial;}}\f1\'e4\'e0 \f0\'e4})", {"да ä"}},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\f0\'e4\f1\'e4})", {"äд"}},
        {R"({\rtf1\ansi\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset204 B;}}\'e4{\f0\'e4}\plain\'e4})", {"дäд"}},
        {R"({\rtf1\ansi{\fonttbl{\f3\cpg1251 A;}}\f3\'e4})", {"д"}},
        {R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset2 Symbol;}}\'e4})", {"д"}},
        {R"({\rtf1\ansi\ansicpg1250 \'e4 a})", {"\uFFFD a"}},
        {R"({\rtf1 \'0d\'00\'09x\'7f})", {"\tx"}},
    });
}

TEST(RtfReader, DecodesUnicodeAndSkipsItsFallback)
{
    ExpectParagraphs({
        {R"({\rtf1 \u1055?\u1088?})", {"Пр"}},
        {R"({\rtf1 \u8364 ?x})", {"€x"}},
        {R"({\rtf1 \u-1279?})", {"\uFB01"}},
        {R"({\rtf1 \u-10179?\u-8704?})", {"\U0001F600"}},
        {R"({\rtf1 \u-10179?x\u-8704?y})", {"\uFFFDx\uFFFDy"}},
        {R"({\rtf1 \u-10179?\par})", {"\uFFFD"}},
        {R"({\rtf1 \u1055\'cf x})", {"П x"}},
        {R"({\rtf1\uc2 \u1055 ab c})", {"П c"}},
        {R"({\rtf1\uc2 \u1055\'cf\'f0c})", {"Пc"}},
        {R"({\rtf1\uc0 \u1055 ab})", {"Пab"}},
        {R"({\rtf1 {\uc2\u1055 ab}\u1088 xy})", {"Прy"}},
        {R"({\rtf1 {\u1055}x})", {"Пx"}},
        {"{\\rtf1 \\u1055\r\n?x}", {"Пx"}},
        {R"({\rtf1 \u70000?\u-40000?})", {"\uFFFD\uFFFD"}},
        {R"({\rtf1 \u9?\u0?\u13?a})", {"\ta"}},
    });
}

TEST(RtfReader, SkipsDestinationsItDoesNotShow)
{
    // A skipped destination takes its nested groups with it, while the result of a field is kept.
    // The \bin rows need the byte count to be honoured: after \bin4 the first four braces are data
    // and only the next two close groups.
    ExpectParagraphs({
        {R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1{\*\panose 02}Times;}}a})", {"a"}},
        {R"({\rtf1{\colortbl;\red1\green2\blue3;}a})", {"a"}},
        {R"({\rtf1{\stylesheet{\s0 Normal;}{\s1 Heading;}}a})", {"a"}},
        {R"({\rtf1{\info{\title T}{\author A}}a})", {"a"}},
        {R"({\rtf1{\*\generator Writer;}{\*\unknown U{\b V}}a})", {"a"}},
        {R"({\rtf1{\header H\par}{\footer F\par}{\headerl L}{\footerr R}a})", {"a"}},
        {R"({\rtf1 a{\footnote note}b})", {"ab"}},
        {R"({\rtf1{\pict\pngblip 89504e470d0a}a})", {"a"}},
        {R"({\rtf1{\*\shppict{\pict\bin4 }}}}}}a})", {"a"}},
        {R"({\rtf1 a{\*\x\bin3 }}}}b})", {"ab"}},
        {R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} text})", {"link text"}},
        {R"({\rtf1{\listtable{\list x}}{\listoverridetable y}a})", {"a"}},
        {R"({\rtf1 before{\*\bkmkstart m}{\*\bkmkend m} after})", {"before after"}},
    });
}

TEST(RtfReader, IgnoresWhatLiesOutsideTheDocumentGroup)
{
    // A byte order mark or other text before the group is passed over, reading stops at its
    // closing brace, and input without a group gives no paragraphs instead of an error.
    ExpectParagraphs({
        {"\xEF\xBB\xBF{\\rtf1 a}", {"a"}},
        {R"(junk {\rtf1 a} trailing {b})", {"a"}},
        {"plain text, no group", {}},
    });
}

}  // namespace
}  // namespace teplo
