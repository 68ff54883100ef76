#include "statement/statement_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

namespace fs = std::filesystem;

// A tree of programs in lib/teplo/ with opt/ beside them, bin/ holding links; the working folder
// is its root, where no opt/ lies.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        working_ = fs::current_path();
        fs::current_path(root());
        fs::create_directories(program() / "opt");
        test::WriteFileBytes(statement().string(), "{\\rtf1 }");
    }

    void TearDown() override { fs::current_path(working_); }

    fs::path root() const { return folder.Path(); }
    fs::path program() const { return root() / TEPLO_PROGRAM_DIR; }
    fs::path statement() const { return program() / kStatementFile; }

    test::TempFolder folder;
    fs::path working_;
};

TEST_F(InstalledTree, CandidatesComeInTheirOrder)
{
    const std::vector<fs::path> expected = {
        program() / kStatementFile,
        program() / ".." / kStatementFile,
        InstalledDataFolder(program()) / kStatementFile,
        root() / kStatementFile,
        program() / "../../.." / kStatementFile,
    };
    EXPECT_EQ(StatementFileCandidates(program()), expected);
}

TEST_F(InstalledTree, TheFirstCandidateThatIsAFileWinsAsAnAbsolutePath)
{
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(program())), statement());
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(root() / "bin")), fs::path());

    // A folder of that name is no file; the working folder's comes after the program's parent.
    fs::create_directories(root() / "lib" / kStatementFile);
    fs::create_directories(root() / "lib/other");
    fs::create_directories(root() / "opt");
    test::WriteFileBytes((root() / kStatementFile).string(), "{\\rtf1 }");
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(root() / "lib/other")), root() / kStatementFile);
    fs::current_path(program());
    EXPECT_EQ(FindStatementFile({fs::path(kStatementFile)}), statement());
}

// Installed, the statement lies in the data folder, not beside the programs, and the programs of
// lib/teplo/ find it there; one beside a program still comes first.
TEST_F(InstalledTree, TheInstalledProgramsFindTheStatementInTheDataFolder)
{
    const fs::path installed = root() / TEPLO_DATA_DIR / kStatementFile;
    fs::create_directories(installed.parent_path());
    test::WriteFileBytes(installed.string(), "{\\rtf1 }");
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(program())), statement());
    fs::remove_all(program() / "opt");
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(program())), installed);
}

}  // namespace
}  // namespace teplo
