#include "statement/statement_file.h"

#include "../experiment/temp_folder.h"

#include <gtest/gtest.h>

namespace teplo {
namespace {

namespace fs = std::filesystem;

// An installed tree: the windows' program and its opt/ in lib/teplo/, teplo-run in bin/; the
// working folder is its root, where no opt/ lies.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        working_ = fs::current_path();
        fs::current_path(root());
        fs::create_directories(root() / "bin");
        fs::create_directories(root() / "lib/teplo/opt");
        test::WriteFileBytes((root() / "lib/teplo" / kStatementFile).string(), "{\\rtf1 }");
    }

    void TearDown() override { fs::current_path(working_); }

    fs::path root() const { return folder.Path(); }

    test::TempFolder folder;
    fs::path working_;
};

TEST_F(InstalledTree, EachProgramFindsTheOneStatement)
{
    const fs::path statement = root() / "lib/teplo/opt/Problem.rtf";
    // The windows' program finds it beside itself, teplo-run through the folder it is given.
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(root() / "lib/teplo")), statement);
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(root() / "bin", {"../lib/teplo"})), statement);
    EXPECT_EQ(FindStatementFile(StatementFileCandidates(root() / "bin")), fs::path());
}

TEST_F(InstalledTree, CandidatesComeInTheirOrderAndTheFirstFileWins)
{
    const fs::path program = root() / "bin";
    const std::vector<fs::path> candidates = StatementFileCandidates(program, {"../lib/teplo"});
    const std::vector<fs::path> expected = {
        program / kStatementFile,
        program / ".." / kStatementFile,
        program / "../lib/teplo" / kStatementFile,
        root() / kStatementFile,
        program / "../../.." / kStatementFile,
    };
    EXPECT_EQ(candidates, expected);

    // A folder of that name is no file; a file beside the program comes before the installed one.
    fs::create_directories(program / kStatementFile);
    EXPECT_EQ(FindStatementFile(candidates), root() / "lib/teplo/opt/Problem.rtf");
    fs::remove(program / kStatementFile);
    test::WriteFileBytes((program / kStatementFile).string(), "{\\rtf1 }");
    EXPECT_EQ(FindStatementFile(candidates), program / kStatementFile);
}

}  // namespace
}  // namespace teplo
