#include "engine/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace teplo {
namespace {

TEST(CodePageTest, Cp1251RoundTripsCyrillicAndAscii)
{
    const std::string utf8 = "Параметр=0,5; Ёё №1 «x»";
    const std::string bytes = Utf8ToCodePage(utf8, kCp1251);
    EXPECT_EQ(bytes.size(), 23u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCF);   // П
    EXPECT_EQ(static_cast<unsigned char>(bytes[15]), 0xB8);  // ё
    EXPECT_EQ(CodePageToUtf8(bytes, kCp1251), utf8);
}

TEST(CodePageTest, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Utf8ToCodePage("a€б", kCp1252), "a\x80?");
    EXPECT_EQ(Utf8ToCodePage("x\xD0", kCp1251), "x?");  // cut sequence
    EXPECT_EQ(Utf8ToCodePage("\xFF"
                             "1",
                             kCp1251),
              "?1");  // no lead byte
    EXPECT_EQ(Utf8ToCodePage("😀", kCp1251), "?");
    EXPECT_EQ(Utf8ToCodePage("я", 866), "?");
}

TEST(CodePageTest, UndefinedBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(CodePageToUtf8("\x98", kCp1251), "\uFFFD");
    EXPECT_EQ(CodePageToUtf8("a\xE9", 866), "a\uFFFD");
    EXPECT_EQ(CodePageToUtf8("\xE9", kCp1252), "é");
}

}  // namespace
}  // namespace teplo
