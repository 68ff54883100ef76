#include "statement/statement_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

namespace fs = std::filesystem;

// An installed tree: the programs in lib/teplo/ with opt/ beside them, bin/ holding links; the
// working folder is its root, where no opt/ lies.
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
    fs::path program() const { return root() / "lib/teplo"; }
    fs::path statement() const { return program() / kStatementFile; }

    test::TempFolder folder;
    fs::path working_;
};

TEST_F(InstalledTree, CandidatesComeInTheirOrder)
{
    const std::vector<fs::path> expected = {
        program() / kStatementFile,
        program() / ".." / kStatementFile,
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

}  // namespace
}  // namespace teplo
