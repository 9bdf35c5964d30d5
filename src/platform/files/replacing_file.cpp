#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kNameKept = 200;

// A replaced file keeps its permissions; a new one gets those fopen gives.
mode_t mode_for(const char* target) {
    struct stat info;
    if (stat(target, &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Makes the rename itself last. It has happened already, so a directory that
// cannot be synced (some file systems refuse) does not undo the save.
void sync_directory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

ReplacingFile::ReplacingFile(const char* name) : target_(name) {
    const size_t slash = target_.rfind('/');
    directory_ = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // A dot in front keeps it out of the file requester's listing; a part of
    // a long name keeps it within the longest name a directory takes.
    std::string pattern = (slash == std::string::npos ? "" : directory_) + "." +
                          base.substr(0, kNameKept) + ".XXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fail(errno);
        return;
    }
    temporary_ = pattern;
    if (fchmod(fd_, mode_for(name)) != 0) {
        fail(errno);
        return;
    }
    // The stream's writes come to write_bytes, which keeps the reason of a
    // failed one (a full disk, a size limit) for the message.
    file_ = fopencookie(this, "w", {nullptr, write_bytes, nullptr, close_descriptor});
    if (!file_) fail(errno);
}

ReplacingFile::~ReplacingFile() {
    if (file_) std::fclose(file_);
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

ssize_t ReplacingFile::write_bytes(void* cookie, const char* bytes, size_t size) {
    auto* self = static_cast<ReplacingFile*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(self->fd_, bytes + done, size - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno != EINTR) {
            // A stream over a cookie takes a short count (never a negative
            // one) as its error.
            self->fail(errno);
            return ssize_t(done);
        }
    }
    return ssize_t(done);
}

int ReplacingFile::close_descriptor(void* cookie) {
    auto* self = static_cast<ReplacingFile*>(cookie);
    const int closed = close(self->fd_);
    self->fd_ = -1;
    if (closed != 0) self->fail(errno);
    return closed;
}

void ReplacingFile::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool ReplacingFile::commit() {
    if (!file_) return false;
    std::FILE* file = file_;
    file_ = nullptr;
    bool whole = std::fflush(file) == 0 && error_ == 0;
    if (whole && fsync(fd_) != 0) {
        fail(errno);
        whole = false;
    }
    whole = std::fclose(file) == 0 && whole;
    if (whole && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(errno);
        whole = false;
    }
    if (!whole) {
        fail(EIO);
        unlink(temporary_.c_str());
    }
    temporary_.clear();
    if (!whole) return false;
    sync_directory(directory_);
    return true;
}

std::string ReplacingFile::failure(size_t most) const {
    if (error_ == 0) return {};
    const std::string reason = std::string(": ") + std::strerror(error_);
    const std::string text = cannot_write(target_, error_);
    const size_t fixed = std::strlen("Cannot write ...") + reason.size();
    if (text.size() <= most || most <= fixed) return text;
    return "Cannot write ..." + target_.substr(target_.size() - (most - fixed)) + reason;
}

std::string cannot_write(const std::string& path, int error) {
    return "Cannot write " + path + ": " + std::strerror(error);
}

void ignore_file_size_signal() { signal(SIGXFSZ, SIG_IGN); }
