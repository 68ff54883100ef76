#include "form/ini_document.h"

#include "engine/codepage.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace teplo {
namespace {

using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// Windows-1251 bytes of "Привет", and of "Ёё".
constexpr std::string_view kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
constexpr std::string_view kYoCp1251 = "\xA8\xB8";

// A file's bytes for a text written here in UTF-8.
std::string OnDisk(std::string_view utf8) { return Utf8ToCodePage(utf8, kCp1251); }

std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

std::vector<std::string> FolderNames(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(IniDocumentRead, FindsValuesByTheReadingRules)
{
    const IniDocument doc = IniDocument::Parse(OnDisk("top=before any heading\r\n"
                                                      "[Common]\r\n"
                                                      "aa = 1,5 \r\n"
                                                      "AA=second\r\n"
                                                      "f(x,t)=x=t\r\n"
                                                      "\tpadded\t=\t v \t\r\n"
                                                      "no equals sign\r\n"
                                                      ";comment=1\r\n"
                                                      "=nameless\r\n"
                                                      "empty=\r\n"
                                                      "  [ Begin ]  \r\n"
                                                      "u(x,0)=1\r\n"
                                                      "[common]\r\n"
                                                      "late=ignored\r\n"
                                                      "[Пример]\r\n"
                                                      "Ключ=значение\r\n"));
    struct Case {
        std::string_view section, key;
        std::optional<std::string> value;
    } cases[] = {
        {"Common", "aa", "1,5"},      // blanks at both ends trimmed
        {"COMMON", "Aa", "1,5"},      // names matched whatever their case; the first line counts
        {"Common", "f(x,t)", "x=t"},  // the value begins after the first "="
        {"Common", "padded", "v"},    // tabs count as blanks
        {"Common", "empty", ""},
        {"Common", "no equals sign", std::nullopt},
        {"Common", ";comment", std::nullopt},
        {"Common", "", std::nullopt},
        {"Common", "late", std::nullopt},  // a second section of the same name is not read
        {"Common", "top", std::nullopt},
        {"Begin", "u(x,0)", "1"},
        {"Begin", "aa", std::nullopt},
        {"пример", "КЛЮЧ", "значение"},  // Russian letters matched whatever their case too
        {"Missing", "aa", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + std::string(c.key));
        EXPECT_EQ(doc.Value(c.section, c.key), c.value);
        EXPECT_EQ(doc.HasKey(c.section, c.key), c.value.has_value());
    }
    EXPECT_EQ(doc.Read("Common", "missing", "dflt"), "dflt");
    EXPECT_TRUE(doc.HasSection("begin"));
    EXPECT_FALSE(doc.HasSection("Missing"));
}

TEST(IniDocumentRead, KeepsEveryLineAndByteWhenSavedAgain)
{
    std::string text = "stray line\r\n\r\n[Notes]\r\n; a comment\r\nodd [line\r\n[Common]\r\naa=1\r\n   \r\n";
    text += std::string("bin=\x00\x01\x7F\xFF end\r\n", 14);
    text += "name=" + std::string(kPrivetCp1251) + std::string(kYoCp1251) + "\r\n";
    text += "inner\rcarriage return\r\n";
    const IniDocument doc = IniDocument::Parse(text);
    EXPECT_EQ(doc.Serialize(), text);
    EXPECT_EQ(doc.Value("Common", "name"), "ПриветЁё");
    EXPECT_EQ(doc.Value("Common", "bin"), std::string("\x00\x01\x7F\xD1\x8F end", 9));
}

TEST(IniDocumentRead, ToleratesLfLinesTruncationAndEmptiness)
{
    EXPECT_EQ(IniDocument::Parse("[A]\nx=1\ny=2").Serialize(), "[A]\r\nx=1\r\ny=2\r\n");
    EXPECT_EQ(IniDocument::Parse("[A]\nx=1\ny=2").Value("A", "y"), "2");
    EXPECT_EQ(IniDocument::Parse("[A]\r\nx=1\r").Value("A", "x"), "1");
    EXPECT_FALSE(IniDocument::Parse("[A]\r\nx").HasKey("A", "x"));
    EXPECT_FALSE(IniDocument::Parse("[Comm").HasSection("Comm"));
    EXPECT_EQ(IniDocument::Parse("").Serialize(), "");
    EXPECT_FALSE(IniDocument::Parse("").HasSection(""));
    EXPECT_TRUE(IniDocument::Parse(std::string(1000, '\0')).Entries("A").empty());
}

TEST(IniDocumentWrite, ReplacesInPlaceAppendsToSectionAndAddsSections)
{
    IniDocument doc = IniDocument::Parse("[Common]\r\naa=1\r\nb=2\r\n\r\n[Notes]\r\nkeep=me\r\n[common]\r\nlate=1\r\n");
    doc.Write("common", "AA", "3");
    doc.Write("Common", "L", "10");
    doc.Write("Begin", "u(x,0)", "x");
    doc.Write("Begin", "u(x,0)", "t");
    EXPECT_EQ(doc.Serialize(), "[Common]\r\nAA=3\r\nb=2\r\nL=10\r\n\r\n[Notes]\r\nkeep=me\r\n[common]\r\nlate=1\r\n"
                               "[Begin]\r\nu(x,0)=t\r\n");
}

TEST(IniDocumentWrite, AppendKeepsKeysThatDifferOnlyInCase)
{
    IniDocument doc;
    doc.Append("Parametrs", "A", "1");
    doc.Append("Parametrs", "a", "2");
    EXPECT_EQ(doc.Entries("parametrs"), (std::vector<IniEntry>{{"A", "1"}, {"a", "2"}}));
    EXPECT_EQ(doc.Value("Parametrs", "a"), "1");
}

TEST(IniDocumentWrite, LineBreaksInsideValuesCannotForgeLines)
{
    IniDocument doc;
    doc.Write("S", "k\nx", "one\r\n[Common]\naa=5");
    const IniDocument back = IniDocument::Parse(doc.Serialize());
    EXPECT_FALSE(back.HasSection("Common"));
    EXPECT_EQ(back.Value("S", "k x"), "one  [Common] aa=5");
}

TEST(IniDocumentWrite, WritesRussianInWindows1251)
{
    IniDocument doc;
    doc.Write("Параметры", "Ключ", "Привет Ёё");
    const std::string bytes = doc.Serialize();
    EXPECT_NE(bytes.find(std::string(kPrivetCp1251) + " " + std::string(kYoCp1251) + "\r\n"), std::string::npos);
    EXPECT_EQ(IniDocument::Parse(bytes).Value("параметры", "ключ"), "Привет Ёё");
}

TEST(IniDocumentErase, RemovesEverySectionOfTheNameAndNothingElse)
{
    IniDocument doc = IniDocument::Parse("pre=1\r\n[Common]\r\naa=1\r\n[Notes]\r\nn=1\r\n[COMMON]\r\nb=2\r\n");
    doc.EraseSection("common");
    EXPECT_EQ(doc.Serialize(), "pre=1\r\n[Notes]\r\nn=1\r\n");
    doc.Write("Common", "aa", "7");
    EXPECT_EQ(doc.Value("Common", "aa"), "7");
    EXPECT_EQ(doc.Value("Notes", "n"), "1");
}

TEST(IniDocumentEntries, ListsKeyLinesInFileOrder)
{
    const IniDocument doc =
        IniDocument::Parse("[Parametrs]\r\nk=1\r\nno equals\r\n;c=2\r\n m = 2,5 \r\nk=3\r\n[Other]\r\nz=0\r\n");
    EXPECT_EQ(doc.Entries("Parametrs"), (std::vector<IniEntry>{{"k", "1"}, {"m", "2,5"}, {"k", "3"}}));
    EXPECT_TRUE(doc.Entries("Missing").empty());
}

TEST(IniDocumentFile, SavesExactlyWhatLoadReadsBack)
{
    TempFolder folder;
    const std::string path = folder.File("опыт.etp");
    IniDocument doc;
    doc.Write("Common", "aa", "1");
    doc.Write("Notes", "текст", "Ёлка");
    doc.Save(path);
    EXPECT_EQ(ReadFileBytes(path), doc.Serialize());
    EXPECT_EQ(IniDocument::Load(path).Serialize(), doc.Serialize());
    doc.Write("Common", "aa", "2");
    doc.Save(path);
    EXPECT_EQ(IniDocument::Load(path).Value("Common", "aa"), "2");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"опыт.etp"});
}

TEST(IniDocumentFile, EmptyDocumentSavesAnEmptyFile)
{
    TempFolder folder;
    const std::string path = folder.File("empty.etp");
    IniDocument().Save(path);
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_FALSE(IniDocument::Load(path).HasSection("Common"));
}

TEST(IniDocumentFile, UnreadableFileRaises)
{
    TempFolder folder;
    EXPECT_THROW(IniDocument::Load(folder.Path().string()), IniReadError);
    EXPECT_THROW(IniDocument::Load(folder.File("missing.etp")), IniReadError);
}

TEST(IniDocumentFile, UnwritableTargetReportsTheNameAndKeepsWhatWasThere)
{
    TempFolder folder;
    IniDocument doc;
    doc.Write("Common", "aa", "1");
    const std::string inMissingFolder = folder.File("missing/x.etp");
    EXPECT_EQ(ErrorText([&] { doc.Save(inMissingFolder); }), "Unable to write to " + inMissingFolder);

    const std::string plainFile = folder.File("plain");
    WriteFileBytes(plainFile, "old");
    const std::string underPlainFile = plainFile + "/x.etp";
    EXPECT_EQ(ErrorText([&] { doc.Save(underPlainFile); }), "Unable to write to " + underPlainFile);

    const std::string aFolder = folder.File("folder.etp");
    std::filesystem::create_directory(aFolder);
    EXPECT_THROW(doc.Save(aFolder), IniWriteError);
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));

    EXPECT_EQ(ReadFileBytes(plainFile), "old");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"folder.etp", "plain"}));
}

// Limits the size of files this process writes, so that a write fails even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(IniDocumentFile, WriteFailingHalfwayKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.File("old.etp");
    const std::string old = "[Notes]\r\nkeep=me\r\n";
    WriteFileBytes(path, old);
    IniDocument doc = IniDocument::Load(path);
    doc.Write("Functions", "f_0", std::string(256 * 1024, 'x'));
    std::string error;
    {
        FileSizeLimit limit(4096);
        error = ErrorText([&] { doc.Save(path); });
    }
    EXPECT_EQ(error, "Unable to write to " + path);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"old.etp"});
}

TEST(IniDocumentFile, SavingThroughALinkReplacesTheLinkedFile)
{
    TempFolder folder;
    const std::string real = folder.File("real.etp");
    const std::string link = folder.File("link.etp");
    WriteFileBytes(real, "[A]\r\nx=1\r\n");
    std::filesystem::create_symlink(real, link);
    IniDocument doc = IniDocument::Load(link);
    doc.Write("A", "x", "2");
    doc.Save(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "[A]\r\nx=2\r\n");
}

// The window's Save as well as teplo-run's: a link, or a chain of them, to a file not there yet
// makes that file; a link into a folder that is not there fails and stays a link.
TEST(IniDocumentFile, SavingThroughALinkToNoFileYetMakesTheFileItNames)
{
    TempFolder folder;
    const std::string real = folder.File("real.etp"), link = folder.File("link.etp"), chain = folder.File("chain.etp");
    std::filesystem::create_symlink("real.etp", link);
    std::filesystem::create_symlink("link.etp", chain);
    const IniDocument doc = IniDocument::Parse("[A]\r\nx=1\r\n");
    for (const std::string& name : {link, chain}) {
        doc.Save(name);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(std::filesystem::is_symlink(chain));
        EXPECT_EQ(ReadFileBytes(real), "[A]\r\nx=1\r\n");
        std::filesystem::remove(real);
    }
    const std::string nowhere = folder.File("nowhere.etp");
    std::filesystem::create_symlink("missing/real.etp", nowhere);
    EXPECT_EQ(ErrorText([&] { doc.Save(nowhere); }), "Unable to write to " + nowhere);
    EXPECT_TRUE(std::filesystem::is_symlink(nowhere));
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"chain.etp", "link.etp", "nowhere.etp"}));
}

TEST(IniDocumentSize, HundredMegabyteFileLoadsAndSavesUnchanged)
{
    TempFolder folder;
    const std::string path = folder.File("big.etp");
    std::string bytes = "[Common]\r\naa=2\r\n[Notes]\r\n";
    const std::string line = "note=" + std::string(93, 'v') + "\r\n";
    bytes.reserve(100 * 1024 * 1024 + 64);
    while (bytes.size() < 100 * 1024 * 1024)
        bytes += line;
    bytes += "[Begin]\r\nu(x,0)=x\r\n";
    WriteFileBytes(path, bytes);

    IniDocument doc = IniDocument::Load(path);
    EXPECT_EQ(doc.Value("Common", "aa"), "2");
    EXPECT_EQ(doc.Value("Begin", "u(x,0)"), "x");
    doc.Save(path);
    EXPECT_TRUE(ReadFileBytes(path) == bytes);
}

TEST(IniDocumentSize, MegabyteValueRoundTrips)
{
    TempFolder folder;
    const std::string path = folder.File("value.etp");
    std::string value(1024 * 1024, 'a');
    value[512 * 1024] = '=';
    IniDocument doc;
    doc.Write("Functions", "f_0", value);
    doc.Save(path);
    EXPECT_EQ(IniDocument::Load(path).Value("functions", "F_0"), value);
}

TEST(IniDocumentSize, ThousandSectionsWithManyKeys)
{
    std::string text;
    for (int s = 0; s < 1000; ++s) {
        text += "[S" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 20; ++k)
            text += "k" + std::to_string(k) + "=" + std::to_string(s * 100 + k) + "\r\n";
    }
    IniDocument doc = IniDocument::Parse(text);
    for (int s = 0; s < 1000; s += 2)
        doc.EraseSection("s" + std::to_string(s));
    for (int s = 0; s < 1000; ++s) {
        const auto value = doc.Value("S" + std::to_string(s), "K19");
        if (s % 2 == 0)
            ASSERT_FALSE(value) << s;
        else
            ASSERT_EQ(value, std::to_string(s * 100 + 19)) << s;
    }
    for (int s = 0; s < 1000; ++s)
        doc.Write("S" + std::to_string(s), "new", "1");
    EXPECT_EQ(doc.Entries("S999").back(), (IniEntry{"new", "1"}));
    EXPECT_EQ(doc.Entries("S998"), (std::vector<IniEntry>{{"new", "1"}}));
}

}  // namespace
}  // namespace teplo
