#include "imagefiles/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

OutputFile::OutputFile(const char* name) : target_(name) {
    const size_t slash = target_.rfind('/');
    directory_ = slash == std::string::npos ? "." : target_.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // A dot in front keeps it out of the file requester's listing; a part of
    // a long name keeps it within the longest name a directory takes.
    std::string pattern = (slash == std::string::npos ? "" : directory_) + "." +
                          base.substr(0, kNameKept) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    temporary_ = pattern;
    if (fchmod(fd, mode_for(name)) == 0) file_ = fdopen(fd, "w+b");
    if (!file_) close(fd);
}

OutputFile::~OutputFile() {
    if (file_) std::fclose(file_);
    if (!temporary_.empty()) std::remove(temporary_.c_str());
}

bool OutputFile::commit() {
    if (!file_) return false;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool on_disk = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    const bool renamed = on_disk && closed && std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!renamed) std::remove(temporary_.c_str());
    temporary_.clear();
    if (!renamed) return false;
    sync_directory(directory_);
    return true;
}
