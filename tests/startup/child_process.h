// Runs the program as a child process with standard input from /dev/null and
// its standard output captured.
#pragma once
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Forks, runs argv[0] with the given environment changes and collects its output until end of file
// before reaping it; if no pipe can be made, the result keeps status -1 and no text.
struct ChildResult {
    int status = -1;  // exit status; 128 + signal when killed
    std::string out;
};

inline ChildResult RunChild(std::vector<std::string> argv,
                            const std::vector<std::pair<std::string, const char*>>& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        for (const auto& [name, value] : env) {
            // A null value removes the variable from the child's environment.
            if (value) setenv(name.c_str(), value, 1);
            else unsetenv(name.c_str());
        }
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    // While the parent holds a write end, read() never reports end of file and the loop below
    // would not finish.
    close(pipeFds[1]);
    ChildResult result;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, got);
    close(pipeFds[0]);
    int status = 0;
    // Waiting before the pipe is drained could deadlock with a child blocked on a full pipe.
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
