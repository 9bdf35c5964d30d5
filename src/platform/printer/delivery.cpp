/*
 * Turns a destination text into a kind and a path, and later carries a finished file to a device
 * or hands it to lp. ParseDestination comes first, when a job opens; WriteToDevice or SubmitToCups
 * comes last and opens the file by name, so the file must be complete by then. Both senders clear
 * message on entry and reduce system errors to the kit's numbers. No state is kept between calls.
 */
#include "platform/printer/delivery.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/files/replacing_file.h"
#include "platform/printer/kit_errors.h"

extern char** environ;

namespace printer {
namespace {

// The strftime fields are filled in first, then the home directory, then the current directory: at
// nine o'clock "~/out-%H.pdf" becomes out-09.pdf under HOME. An empty result makes
// ParseDestination return false.
std::string ExpandPath(const std::string& pattern, const std::tm& when) {
    std::string path;
    if (!pattern.empty()) {
        std::vector<char> text(pattern.size() * 4 + 256);
        const size_t n = std::strftime(text.data(), text.size(), pattern.c_str(), &when);
        path.assign(text.data(), n);
    }
    if (path == "~" || path.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        path.replace(0, 1, home ? home : "");
    }
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).string();
}

int DeviceError(int error) {
    if (error == ENOSPC) return kOutOfPaper;
    if (error == EBUSY) return kBusy;
    return kIoError;
}

}  // namespace

// The size tests refuse "file:" and "dev:" with nothing after them, while "cups:" alone is
// accepted and means the default queue. An unknown prefix leaves destination untouched.
bool ParseDestination(const std::string& text, std::tm when, Destination& destination) {
    if (text.starts_with("file:") && text.size() > 5) {
        destination = {Destination::Kind::File, ExpandPath(text.substr(5), when)};
        return !destination.path.empty();
    }
    if (text.starts_with("dev:") && text.size() > 4) {
        destination = {Destination::Kind::Device, text.substr(4)};
        return true;
    }
    if (text.starts_with("cups:")) {
        destination = {Destination::Kind::Cups, text.substr(5)};
        return true;
    }
    return false;
}

int WriteToDevice(const std::string& file, const std::string& device, std::string& message) {
    message.clear();
    const int in = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return kIoError;
    const int out = open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0) {
        // Saved at once, because close may overwrite errno.
        const int error = errno;
        close(in);
        message = cannot_write(device, error);
        return DeviceError(error);
    }
    int error = 0;
    char buffer[65536];
    // An interrupted read is tried again; any other error ends the loop through its condition, and
    // 0 bytes means the end of the file.
    for (ssize_t got; error == 0 && (got = read(in, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        // A device may take less than it is offered. If 4096 of 65536 bytes go out, the next write
        // starts at byte 4096.
        for (ssize_t done = 0; error == 0 && done < got;) {
            const ssize_t n = write(out, buffer + done, static_cast<size_t>(got - done));
            if (n < 0 && errno != EINTR) error = errno;
            if (n > 0) done += n;
        }
    }
    // Closing can report a write failure that came late; an earlier error takes precedence.
    if (close(out) != 0 && error == 0) error = errno;
    close(in);
    if (error != 0) message = cannot_write(device, error);
    return error == 0 ? 0 : DeviceError(error);
}

int SubmitToCups(const std::string& queue, const std::string& title, const std::string& file,
                 std::chrono::milliseconds deadline, std::string& message) {
    message.clear();
    std::vector<std::string> words = {"lp"};
    if (!queue.empty()) words.insert(words.end(), {"-d", queue});
    // The "--" keeps a file name that starts with a dash from being read as an option.
    words.insert(words.end(), {"-t", title, "--", file});
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return kIoError;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that a deadline ends whatever it started too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "lp", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this process held the write end, the read below would never see the end of the output.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        message = spawned == ENOENT ? "lp not found: is cups-client installed?" : std::string("lp: ") + std::strerror(spawned);
        return kIoError;
    }

    // Collect what it says until it closes its output or the deadline passes.
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool open = true;
    int status = 0;
    pid_t reaped = 0;
    while (reaped == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (open) {
            pollfd watch{output[0], POLLIN, 0};
            // Waits at most 100 ms at a time, so that the child's exit and the deadline are
            // noticed even when it prints nothing.
            if (poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 100))) > 0) {
                char buffer[512];
                const ssize_t n = read(output[0], buffer, sizeof buffer);
                // Once 4096 bytes are kept, further output is read but dropped, so the child does
                // not block on a full pipe.
                if (n > 0 && message.size() < 4096) message.append(buffer, static_cast<size_t>(n));
                if (n == 0) open = false;
            }
        } else {
            usleep(10000);
        }
        reaped = waitpid(child, &status, WNOHANG);
        if (reaped < 0 && errno == EINTR) reaped = 0;
    }
    close(output[0]);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    if (reaped != child) {
        // The negative number signals the whole process group; the wait after it collects the
        // killed child, so no zombie stays behind.
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
        message = "lp did not finish in time";
        return kTimedOut;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kIoError;
}

}  // namespace printer
