// Extreme files run by the runner: each must end in a clear status and message, never in a
// crash, a hang or a silent garbage value.

#include "engine/numbers.h"
#include "file_text.h"
#include "runner/runner.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace teplo {
namespace {

using test::FileText;
using test::RandomBytes;
using test::TempFolder;
using test::With;
using test::WriteFileBytes;

// Tells whether physical memory could hold two layers of doubles at the greatest partition: 2 *
// 2^31 * 8 bytes, which is 32 GiB.
bool HoldsTheGreatestPartition()
{
    const auto memory = static_cast<std::uint64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE);
    // INT32_MAX is widened before 1 is added, since the sum does not fit in 32 signed bits.
    return 2 * (std::uint64_t{INT32_MAX} + 1) * sizeof(double) <= memory;
}

// Each test gets a fresh fixture, and so a folder of its own. The runner is called as a function
// inside the test process, so a crash or a hang there would take the test program with it instead
// of giving a status.
class ExtremeFiles : public ::testing::Test {
protected:
    // The files of these tests write fractions with a comma, as in x-0,5 and dt=0,0001.
    void SetUp() override { SetDecimalSeparator(','); }

    struct RunResult {
        int status;
        std::string out;
        std::string err;
    };

    // Both streams are collected in memory, so a test can examine the table and the messages
    // separately.
    RunResult RunFile(const std::string& path, long long steps)
    {
        // Computed even where Open reported something, so that every file reaches the scheme.
        RunOptions options;
        options.file = path;
        options.steps = steps;
        options.keepGoing = true;
        std::ostringstream out, err;
        const int status = RunExperimentFile(options, out, err);
        return {status, out.str(), err.str()};
    }

    // Each call uses the same file name, so a test should not count on the file of an earlier
    // call.
    RunResult RunBytes(std::string_view bytes, long long steps)
    {
        const std::string path = folder.File("case.etp");
        WriteFileBytes(path, bytes);
        return RunFile(path, steps);
    }

    TempFolder folder;
};

struct RunCase {
    const char* name;
    std::string bytes;
    long long steps;
    int status;
    // Searched for as a substring, in any position; an empty part is found in every text and
    // leaves the message unchecked.
    std::string err;  // a part of what the runner says
};

TEST_F(ExtremeFiles, TheRunnerEndsEveryExtremeFileWithAClearStatus)
{
    const std::string hugeDigits(1 << 20, '1');
    const std::string printedDivision = "ошибка: деление на ноль!";  // the caption said once
    const std::vector<RunCase> cases = {
        {"empty file", "", 2, kExitOk, ""},
        {"binary file", RandomBytes(1 << 16, 7), 2, kExitOk, ""},
        {"cut inside a function", FileText().Bytes().substr(0, 60), 2, kExitOk,
         "Недопустимая расстановка скобок в выражении."},
        {"initial temperature overflows", With([](FileText& f) { f.begin = "u(x,0)=exp(1000*x)\r\n"; }).Bytes(), 2,
         kExitFailure, "слишком велик"},
        {"initial temperature divides by zero at a node",
         With([](FileText& f) { f.begin = "u(x,0)=1/(x-0,5)\r\n"; }).Bytes(), 2, kExitCode, printedDivision},
        {"source overflows at a node",
         With([](FileText& f) { f.common = "aa=1\r\nb=0\r\nL=1\r\nf(x,t)=exp(1000*x)\r\n"; }).Bytes(), 2, kExitCode,
         printedDivision},
        {"rod too long for the scheme",
         With([](FileText& f) { f.common = "aa=1\r\nb=0\r\nL=1E300\r\nf(x,t)=0\r\n"; }).Bytes(), 2, kExitCode,
         printedDivision},
        {"rod so long that 3,14*x overflows",
         With([](FileText& f) { f.common = "aa=1\r\nb=0\r\nL=1E308\r\nf(x,t)=0\r\n"; }).Bytes(), 2, kExitFailure,
         "слишком велик"},
        {"tiny time step", With([](FileText& f) { f.calculate = "n=10\r\ndt=1E-300\r\n"; }).Bytes(), 2, kExitOk, ""},
        {"time step beyond the reciprocal", With([](FileText& f) { f.calculate = "n=10\r\ndt=1E-310\r\n"; }).Bytes(), 2,
         kExitCode, printedDivision},
        {"huge diffusivity", With([](FileText& f) { f.common = "aa=1E300\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n"; }).Bytes(), 2,
         kExitConvergence, "превысила пороговое значение"},
        {"huge parameter value in the initial temperature", With([&](FileText& f) {
                                                                f.begin = "u(x,0)=p\r\n";
                                                                f.extra = "[Parametrs]\r\np=" + hugeDigits + "\r\n";
                                                            }).Bytes(),
         2, kExitFailure, "не является допустимым числом"},
        {"huge parameter value in the source", With([&](FileText& f) {
                                                   f.common = "aa=1\r\nb=0\r\nL=1\r\nf(x,t)=p\r\n";
                                                   f.extra = "[Parametrs]\r\np=" + hugeDigits + "\r\n";
                                               }).Bytes(),
         2, kExitCode, printedDivision},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = RunBytes(c.bytes, c.steps);
        EXPECT_EQ(result.status, c.status) << result.err.substr(0, 500);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err.substr(0, 500);
        // A megabyte of digits is named, not repeated, in what the runner says.
        EXPECT_LT(result.err.size(), 2000u);
    }
}

TEST_F(ExtremeFiles, TheGreatestPartitionInAFileKeepsTheNewWindowsPartition)
{
    if (HoldsTheGreatestPartition())
        GTEST_SKIP() << "this machine holds the layers of the greatest partition";
    const RunResult result =
        RunBytes(With([](FileText& f) { f.calculate = "n=2147483647\r\ndt=0,0001\r\n"; }).Bytes(), 0);
    EXPECT_EQ(result.status, kExitOk);
    // Memory said as memory.
    EXPECT_NE(result.err.find("Недостаточно памяти для разбиения n = 2147483647: слоям нужно 32 ГБ."),
              std::string::npos)
        << result.err;
    // The header and the 51 nodes of the initial layer.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 52);
}

TEST_F(ExtremeFiles, AHundredMegabyteFileRunsAsTheExperimentItHolds)
{
    // The experiment, then a section of distinct keys that nothing reads.
    std::string bytes = With([](FileText& f) { f.common = "aa=2\r\nb=0\r\nL=1\r\nf(x,t)=0\r\n"; }).Bytes();
    bytes += "[Notes]\r\n";
    const std::size_t size = 100 * 1024 * 1024;
    bytes.reserve(size + 64);
    // The counter keeps the keys distinct. At roughly 100 bytes an entry, this makes about a
    // million of them.
    for (long k = 0; bytes.size() < size; ++k)
        bytes += "note" + std::to_string(k) + "=" + std::string(90, 'v') + "\r\n";
    const std::string path = folder.File("big.etp");
    WriteFileBytes(path, bytes);
    bytes = std::string();

    const RunResult result = RunFile(path, 1);
    EXPECT_EQ(result.status, kExitOk) << result.err;
    // A section that nothing reads must not cause a message, whatever its size.
    EXPECT_EQ(result.err, "");
    // Commas separate the fields of a row, and the time keeps its point although SetUp chose a
    // comma as the decimal separator.
    EXPECT_NE(result.out.find("1,0.001,10,1,0\n"), std::string::npos);  // the right end after one step
}

}  // namespace
}  // namespace teplo
