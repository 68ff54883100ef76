#pragma once
// A program run as a whole process with the locale of the caller's choice.

#include "temp_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace teplo::test {

struct ProcessResult {
    int status;  // the exit status, 128 + the signal for a process killed by one
    std::string out;
    std::string err;
};

// The caller's environment with every locale variable replaced by `locale` ("NAME=VALUE" each).
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& locale)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("LANG=") && !v.starts_with("LANGUAGE=") && !v.starts_with("LC_"))
            env.emplace_back(v);
    }
    env.insert(env.end(), locale.begin(), locale.end());
    return env;
}

inline std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program, nothing on its standard input, its two outputs kept whole in files of the folder.
inline ProcessResult RunProcess(const std::string& program, std::vector<std::string> args,
                                const std::vector<std::string>& locale, const TempFolder& folder)
{
    const std::string outPath = folder.File("process.out"), errPath = folder.File("process.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), program);
    std::vector<std::string> env = EnvironmentWith(locale);
    const std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, "", "posix_spawn failed"};
    int status = 0;
    waitpid(pid, &status, 0);
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return {exit, ReadFileBytes(outPath), ReadFileBytes(errPath)};
}

}  // namespace teplo::test
