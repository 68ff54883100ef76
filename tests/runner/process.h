#pragma once
// A program run as a whole process with the locale of the caller's choice.

#include "temp_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// How a process is started, beyond its program, arguments and locale.
struct Launch {
    // Run as the user nobody when the tests run as root, whom no file mode stops.
    bool asNobody = false;
    // Processor seconds it may take, 0 for no limit: one that never ends is killed by SIGXCPU.
    long cpuSeconds = 0;
    // The bytes of address space it may take (RLIMIT_AS), 0 for no limit, as `ulimit -v` gives.
    unsigned long long addressBytes = 0;
    // Its stdout read through Read, as a pipe to a slow reader, instead of kept in a file...
    bool outToPipe = false;
    // ...or written into this file (such as /dev/full) and not read back.
    std::string outFile = {};
};

// A started process, nothing on its standard input, its outputs kept whole in files of the folder.
class Process {
public:
    Process(const std::string& program, std::vector<std::string> args, const std::vector<std::string>& locale,
            const TempFolder& folder, const Launch& launch = {})
        : outPath_(launch.outFile.empty() ? folder.File("process.out") : launch.outFile),
          errPath_(folder.File("process.err")), outKept_(launch.outFile.empty())
    {
        args.insert(args.begin(), program);
        std::vector<std::string> env = EnvironmentWith(locale);
        const std::vector<char*> argv = Pointers(args), envp = Pointers(env);
        const passwd* nobody = launch.asNobody && geteuid() == 0 ? getpwnam("nobody") : nullptr;
        const uid_t uid = nobody ? nobody->pw_uid : 0;
        const gid_t gid = nobody ? nobody->pw_gid : 0;
        int pipe[2] = {-1, -1};
        if (launch.outToPipe && ::pipe(pipe) != 0)
            return;
        // Only what may be called between fork and exec.
        pid_ = fork();
        if (pid_ == 0) {
            const int out = launch.outToPipe ? pipe[1] : open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int in = open("/dev/null", O_RDONLY);
            if (out < 0 || err < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
                _exit(127);
            if (launch.outToPipe)
                close(pipe[0]);
            const rlimit cpu{static_cast<rlim_t>(launch.cpuSeconds), static_cast<rlim_t>(launch.cpuSeconds)};
            if (launch.cpuSeconds > 0 && setrlimit(RLIMIT_CPU, &cpu) != 0)
                _exit(127);
            const rlimit space{static_cast<rlim_t>(launch.addressBytes), static_cast<rlim_t>(launch.addressBytes)};
            if (launch.addressBytes > 0 && setrlimit(RLIMIT_AS, &space) != 0)
                _exit(127);
            if (nobody && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
                _exit(127);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        if (launch.outToPipe) {
            close(pipe[1]);
            pipe_ = pipe[0];
        }
    }

    ~Process()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (pipe_ >= 0)
            close(pipe_);
    }

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Id() const { return pid_; }

    // Up to `size` more bytes of its stdout through the pipe, fewer only at its end.
    std::string Read(std::size_t size)
    {
        std::string bytes(size, '\0');
        std::size_t got = 0;
        while (got < size && pipe_ >= 0) {
            const ssize_t n = read(pipe_, bytes.data() + got, size - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        piped_ += bytes;
        return bytes;
    }

    void Signal(int signal) const { kill(pid_, signal); }

    // Waits for the end, what is left in the pipe read first.
    ProcessResult Wait()
    {
        while (pipe_ >= 0 && !Read(1 << 16).empty()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const std::string out = pipe_ >= 0 ? piped_ : outKept_ ? ReadFileBytes(outPath_) : std::string();
        return {exit, out, ReadFileBytes(errPath_)};
    }

private:
    std::string outPath_, errPath_;
    bool outKept_;
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::string piped_;
};

inline ProcessResult RunProcess(const std::string& program, std::vector<std::string> args,
                                const std::vector<std::string>& locale, const TempFolder& folder,
                                const Launch& launch = {})
{
    Process process(program, std::move(args), locale, folder, launch);
    if (!process.Started())
        return {-1, "", "fork failed"};
    return process.Wait();
}

}  // namespace teplo::test
