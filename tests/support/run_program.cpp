/*
 * Forks a child with its three standard streams on pipes, feeds it the input, then gathers both
 * outputs until they close or the deadline passes. One deadline covers the reading and the wait
 * for the exit that follows. The scratch directory with the event script and settings lasts until
 * the child has been reaped.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/temp_dir.h"

namespace support {

namespace {

// Runs in the forked child and does not return: either execv replaces the process or _exit ends it
// without running the test program's exit handlers.
void ChildExec(const RunOptions& options, const std::string& scriptPath, const std::string& configDir, int in,
               int out, int err) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("METADISPLAY", "headless", 1);
    setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
    if (!scriptPath.empty()) setenv("METAEVENTS", scriptPath.c_str(), 1);
    // Applied after the defaults above, so a caller can replace or unset those too.
    for (const auto& [name, value] : options.env) {
        if (value.empty()) unsetenv(name.c_str());
        else setenv(name.c_str(), value.c_str(), 1);
    }
    // Comes before execv, so a relative program path is resolved from workingDir.
    if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
    const std::string program = options.program.empty() ? TESSIVAR_EXE : options.program;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

}  // namespace

RunResult RunProgram(const RunOptions& options) {
    TempDir scratch;
    const std::string scriptPath =
        options.script.empty() ? "" : scratch.write("events.txt", options.script);

    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) return {};
    const pid_t child = fork();
    if (child < 0) {
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        return {};
    }
    if (child == 0) {
        close(inPipe[1]);
        close(outPipe[0]);
        close(errPipe[0]);
        ChildExec(options, scriptPath, scratch.file("config"), inPipe[0], outPipe[1], errPipe[1]);
    }
    // While the parent held these write ends open, the reads below would never see end of file.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (!options.input.empty()) {
        // A child that exits without reading its input would otherwise end the test process by
        // SIGPIPE; the setting stays in force afterwards.
        signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] ssize_t ignored = write(inPipe[1], options.input.data(), options.input.size());
    }
    close(inPipe[1]);

    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            result.timedOut = true;
            break;
        }
        // Waking every 200 ms lets the loop check the deadline even when the child is silent.
        if (poll(fds, 2, 200) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other stream can go on alone.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);

    int status = 0;
    // A child may close its outputs and still run, so the deadline is checked here as well; after
    // a kill this loop reaps it.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline && !result.timedOut) {
            kill(child, SIGKILL);
            result.timedOut = true;
        }
        usleep(10000);
    }
    if (result.timedOut) result.status = -1;
    else if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
    return result;
}

}  // namespace support
