// What teplo-run writes besides its CSV (--save-to, --plot, --map, --report), as a whole process
// meets it: every output is tried before anything is computed or written, none may replace the
// experiment file or another output, and rejected entries are never saved.
#include "engine/expression_text.h"
#include "text_lines.h"
#include "whole_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace teplo {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;

std::vector<std::string> Lines(const std::string& text) { return test::Split(text); }

class RunnerOutputs : public WholeProcess {
protected:
    void SetUp() override
    {
        WholeProcess::SetUp();
        input = folder.File("стержень.etp");
        test::WriteFileBytes(input, Local(kDeltaTFile));
    }

    ProcessResult RunInput(std::vector<std::string> args, const test::Launch& launch = {},
                           const std::string& program = TEPLO_RUN) const
    {
        args.insert(args.begin(), input);
        return Run(args, {}, program, launch);
    }

    // teplo-run where the user nobody reaches it: as root the runs are nobody's, and a build folder
    // (a clone in a folder of mode 700, say) need not be open to others.
    std::string ProgramForEveryone(const test::TempFolder& programs) const
    {
        if (geteuid() != 0)
            return TEPLO_RUN;
        for (const char* program : {TEPLO_RUN, TEPLO_RUN_DRAW})
            fs::copy_file(program, programs.Path() / fs::path(program).filename());
        fs::permissions(programs.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        return (programs.Path() / fs::path(TEPLO_RUN).filename()).string();
    }

    std::string input;
};

// A file that is there, or its link, keeps what it held; it is the one teplo-run was given.
TEST_P(RunnerOutputs, OneFileNamedTwiceIsRefusedNamingBoth)
{
    const std::string plotOfInput = folder.File("стержень.svg"), link = folder.File("view.png");
    fs::create_symlink(input, link);
    const std::string same = folder.File("X.png"), hardLinked = folder.File("Y.png");
    test::WriteFileBytes(same, "old");
    fs::create_hard_link(same, hardLinked);
    const std::string pdf = folder.File("X.pdf");
    const struct {
        const char* name;
        std::string file;  // the experiment teplo-run runs
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {"a link to the experiment as the plot",
         input,
         {"--plot", link},
         "teplo-run: --plot «" + link + "» — это файл эксперимента «" + input + "»: он был бы заменён."},
        {"the experiment itself as the plot",
         plotOfInput,
         {"--plot", plotOfInput},
         "teplo-run: --plot «" + plotOfInput + "» — это файл эксперимента «" + plotOfInput + "»: он был бы заменён."},
        {"one name for the plot and the map",
         input,
         {"--plot", folder.File("Z.png"), "--map", folder.File("Z.png")},
         "teplo-run: --plot «" + folder.File("Z.png") + "» и --map «" + folder.File("Z.png") +
             "» — один и тот же файл: каждому нужен свой."},
        {"two names of one inode",
         input,
         {"--map", same, "--plot", hardLinked},
         "teplo-run: --plot «" + hardLinked + "» и --map «" + same + "» — один и тот же файл: каждому нужен свой."},
        {"the report over the saved experiment",
         input,
         {"--report", pdf, "--save-to", pdf},
         "teplo-run: --save-to «" + pdf + "» и --report «" + pdf + "» — один и тот же файл: каждому нужен свой."},
    };
    test::WriteFileBytes(plotOfInput, Local(kDeltaTFile));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {c.file, "--steps", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.said + "\n");
        EXPECT_EQ(test::ReadFileBytes(c.file), Local(kDeltaTFile));
    }
    EXPECT_EQ(test::ReadFileBytes(same), "old");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(folder.File("Z.png")));
}

// Saving the experiment over itself is what Save does: it is replaced whole, a link followed.
TEST_P(RunnerOutputs, TheExperimentMaySaveItselfThroughItsNameOrALink)
{
    const std::string link = folder.File("ссылка.etp");
    fs::create_symlink(input, link);
    for (const std::string& target : {input, link}) {
        SCOPED_TRACE(target);
        const ProcessResult run = RunInput({"--steps", "1", "--set", "b=2", "--save-to", target});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_NE(test::ReadFileBytes(input).find("b=2\r\n"), std::string::npos);
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // Nothing left beside it: the input, its link and the run's two outputs.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 4);
}

// A link, or a chain of them, leads where the writers write even before that file is there: two
// outputs may not end at one file, --save-to makes the file the link names and leaves the link,
// and a link into a folder that is not there is refused before anything is computed.
TEST_P(RunnerOutputs, LinksAreFollowedToTheirEndBeforeTheFileIsThere)
{
    const std::string map = folder.File("m.png"), plot = folder.File("a.png"), chain = folder.File("b.png");
    fs::create_symlink("m.png", plot);  // relative, as ln -s makes it
    fs::create_symlink(plot, chain);
    const std::string report = folder.File("r.pdf"), studyPlot = folder.File("y.png");
    fs::create_symlink("r.pdf", studyPlot);
    const std::string same = " — один и тот же файл: каждому нужен свой.";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string said;
    } shared[] = {
        {"the plot through a link to the map",
         {"--steps", "1", "--plot", plot, "--map", map},
         "teplo-run: --plot «" + plot + "» и --map «" + map + "»" + same},
        {"the plot through a chain to the map",
         {"--steps", "1", "--map", map, "--plot", chain},
         "teplo-run: --plot «" + chain + "» и --map «" + map + "»" + same},
        {"the saved experiment and the plot",
         {"--steps", "1", "--save-to", map, "--plot", plot},
         "teplo-run: --save-to «" + map + "» и --plot «" + plot + "»" + same},
        {"a study's plot through a link to its report",
         {"--convergence", "3", "--plot", studyPlot, "--report", report},
         "teplo-run: --plot «" + studyPlot + "» и --report «" + report + "»" + same},
    };
    for (const auto& c : shared) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = RunInput(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.said + "\n");
        EXPECT_FALSE(fs::exists(map));
        EXPECT_FALSE(fs::exists(report));
    }

    const std::string saved = folder.File("копия.etp"), link = folder.File("ссылка.etp"),
                      linkOfLink = folder.File("цепь.etp");
    fs::create_symlink("копия.etp", link);
    fs::create_symlink("ссылка.etp", linkOfLink);
    for (const std::string& target : {link, linkOfLink}) {
        SCOPED_TRACE(target);
        const ProcessResult run = RunInput({"--steps", "1", "--save-to", target});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(fs::is_symlink(linkOfLink));
        EXPECT_EQ(test::ReadFileBytes(saved).rfind("[Common]\r\n", 0), 0u);
        fs::remove(saved);
    }

    const std::pair<const char*, const char*> options[] = {
        {"--save-to", ".etp"}, {"--plot", ".png"}, {"--map", ".svg"}, {"--report", ".pdf"}};
    for (const auto& [option, suffix] : options) {
        SCOPED_TRACE(option);
        const std::string nowhere = folder.File(std::string("в никуда") + suffix);
        fs::create_symlink(std::string("нет/out") + suffix, nowhere);
        const ProcessResult run = RunInput({"--steps", "2", option, nowhere});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "teplo-run: " + std::string(option) + ": не удалось записать файл «" + nowhere +
                               "»: нет такой папки.\n");
        EXPECT_TRUE(fs::is_symlink(nowhere));
    }
}

struct Refusal {
    const char* name;
    std::function<std::string(const test::TempFolder&, const std::string& suffix)> make;  // the path given
    std::string reason;
};

// Each output option alike: a path that is no regular file, or one the user may not write, is
// named with the reason, and nothing is computed, written or replaced. Run as a user whom file
// modes bind, so that not even a faulty build could replace a device.
TEST_P(RunnerOutputs, EveryOutputIsTriedAlikeBeforeAnythingIsComputed)
{
    const std::vector<Refusal> refusals = {
        {"no such folder", [](const test::TempFolder& f, const std::string& s) { return f.File("нет/out" + s); },
         "нет такой папки"},
        {"a folder",
         [](const test::TempFolder& f, const std::string& s) {
             fs::create_directory(f.Path() / ("папка" + s));
             return f.File("папка" + s);
         },
         "это папка"},
        {"a FIFO",
         [](const test::TempFolder& f, const std::string& s) {
             const std::string path = f.File("fifo" + s);
             EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
             return path;
         },
         "это не обычный файл"},
        {"a link to a device",
         [](const test::TempFolder& f, const std::string& s) {
             const std::string path = f.File("null" + s);
             fs::create_symlink("/dev/null", path);
             return path;
         },
         "это не обычный файл"},
        {"a write-protected file",
         [](const test::TempFolder& f, const std::string& s) {
             const std::string path = f.File("ro" + s);
             test::WriteFileBytes(path, "keep");
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return path;
         },
         "нет доступа на запись"},
    };
    const std::pair<const char*, const char*> options[] = {
        {"--save-to", ".etp"}, {"--plot", ".png"}, {"--map", ".svg"}, {"--report", ".pdf"}};
    const test::TempFolder programs;
    const std::string program = ProgramForEveryone(programs);
    for (const Refusal& refusal : refusals) {
        for (const auto& [option, suffix] : options) {
            SCOPED_TRACE(std::string(refusal.name) + " " + option);
            const std::string path = refusal.make(folder, suffix);
            const fs::file_status before = fs::symlink_status(path);
            const ProcessResult run = RunInput({"--steps", "2", option, path}, {.asNobody = true}, program);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "teplo-run: " + std::string(option) + ": не удалось записать файл «" + path +
                                   "»: " + refusal.reason + ".\n");
            EXPECT_EQ(fs::symlink_status(path).type(), before.type());
            if (fs::is_regular_file(before)) {
                EXPECT_EQ(test::ReadFileBytes(path), "keep");
            }
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// One output that cannot be written, and none is: --save-to waits for the others' trial too.
TEST_P(RunnerOutputs, NothingIsSavedWhenAnotherOutputIsRefused)
{
    const std::string saved = folder.File("сохранён.etp"), old = folder.File("старый.etp");
    test::WriteFileBytes(old, "[Notes]\r\nkeep=1\r\n");
    for (const std::string& target : {saved, old}) {
        SCOPED_TRACE(target);
        const ProcessResult run =
            RunInput({"--steps", "2", "--save-to", target, "--plot", folder.File("нет/кривые.png")});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    }
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(test::ReadFileBytes(old), "[Notes]\r\nkeep=1\r\n");
}

// Kept going, rejected entries are computed, not saved: the file stays, and what was computed in
// place of each rejected function is said.
TEST_P(RunnerOutputs, KeptGoingRejectedEntriesAreComputedButNeverSaved)
{
    const std::string file = Replaced(Local(kDeltaTFile), "f(x,t)=0", "f(x,t)=x");
    test::WriteFileBytes(input, file);
    const std::string out = folder.File("копия.etp");
    test::WriteFileBytes(out, "[Notes]\r\nkeep=1\r\n");
    const std::string tooLong(kMaxExpressionSize + 1, 'x');
    for (const std::string& target : {out, input}) {
        SCOPED_TRACE(target);
        const ProcessResult run = RunInput(
            {"--steps", "2", "--set", "f=sin(", "--set", "mu=" + tooLong, "--keep-going", "--save-to", target});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.err);
        const std::vector<std::string> expected = {
            "ошибка: Недопустимая расстановка скобок в выражении. (поле f)",
            "ошибка: " + std::string(kExpressionTooLong) + " (поле mu)",
            "teplo-run: --save-to: записи эксперимента отклонены, файл «" + target + "» не записан",
            "teplo-run: функция f отклонена, вместо неё вычисляется f = \"" + Local("0#6") + "\"",
            "teplo-run: функция mu отклонена, вместо неё вычисляется mu = \"" + Local("0#6") + "\"",
        };
        EXPECT_EQ(lines, expected);
        EXPECT_FALSE(run.out.empty());
    }
    EXPECT_EQ(test::ReadFileBytes(out), "[Notes]\r\nkeep=1\r\n");
    EXPECT_EQ(test::ReadFileBytes(input), file);
}

// Both decimal separators: a comma and a point.
INSTANTIATE_TEST_SUITE_P(Locales, RunnerOutputs, ::testing::Values(kLocales[0], kLocales[2]),
                         [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace teplo
