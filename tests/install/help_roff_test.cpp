#include "help_roff.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

TEST(RoffText, EscapesWhatRoffWouldReadAsItsOwn)
{
    EXPECT_EQ(RoffText("--steps N"), "\\-\\-steps N");
    EXPECT_EQ(RoffText("C:\\dir"), "C:\\edir");
    EXPECT_EQ(RoffText(".etp и 'слово'"), "\\&.etp и 'слово'");
    EXPECT_EQ(RoffText("'a"), "\\&'a");
    EXPECT_EQ(RoffText("a.b"), "a.b");
}

constexpr char kHelp[] = "Использование: prog ФАЙЛ [--a N]\n"
                         "\n"
                         "Делает дело.\n"
                         ".точка в начале строки\n"
                         "\n"
                         "Параметры:\n"
                         "  --a N      первое, и\n"
                         "             его продолжение\n"
                         "  -h, --help  справка\n"
                         "\n"
                         "Заметка после параметров.\n"
                         "Столбцы:\n"
                         "  x  координата\n"
                         "Строка после списка.\n"
                         "\n"
                         "Коды завершения:\n"
                         "  0  всё\n"
                         "  130  прервано\n"
                         "\n"
                         "Примеры:\n"
                         "  prog a.etp --a 2 > a.csv\n";

TEST(ManualBody, PutsEachPartOfTheHelpInItsSection)
{
    const std::optional<std::string> body = ManualBody(kHelp);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, ".SH ОБЗОР\n.nh\n.ad l\n.B prog\nФАЙЛ [\\-\\-a N]\n.ad\n.hy\n"
                     ".SH ОПИСАНИЕ\n.PP\nДелает дело.\n\\&.точка в начале строки\n"
                     ".SH ПАРАМЕТРЫ\n.TP\n\\fB\\-\\-a\\fR \\fIN\\fR\nпервое, и\nего продолжение\n"
                     ".TP\n\\fB\\-h,\\fR \\fB\\-\\-help\\fR\nсправка\n"
                     ".SH ПОДРОБНОСТИ\n.PP\nЗаметка после параметров.\nСтолбцы:\n.TP\n\\fIx\\fR\nкоордината\n"
                     ".PP\nСтрока после списка.\n"
                     ".SH \"КОДЫ ЗАВЕРШЕНИЯ\"\n.TP\n\\fB0\\fR\nвсё\n.TP\n\\fB130\\fR\nпрервано\n"
                     ".SH ПРИМЕРЫ\n.PP\n.RS 4\n.nf\nprog a.etp \\-\\-a 2 > a.csv\n.fi\n.RE\n");
}

TEST(ManualBody, RefusesAHelpWithoutItsUsageLineOrAHeading)
{
    std::string help = kHelp;
    EXPECT_FALSE(ManualBody(help.substr(help.find('\n') + 1)));
    for (const char* heading : {"Параметры:", "Коды завершения:", "Примеры:"}) {
        std::string reworded = help;
        reworded[reworded.find(heading) + std::string_view(heading).size() - 1] = '.';
        EXPECT_FALSE(ManualBody(reworded)) << heading;
    }
}

}  // namespace
}  // namespace teplo
