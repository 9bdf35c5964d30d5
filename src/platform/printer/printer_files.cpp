/*
 * Reads a file in one go, and replaces one by way of a temporary copy that is renamed into place
 * once it is complete on disk.
 */
#include "platform/printer/printer_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace printer {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = std::move(text).str();
    // Only the input's state counts: an empty file sets the fail bit on text alone and is still
    // read successfully.
    return !in.bad();
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
    struct stat old {};
    // The file must already exist, as its permission bits are copied to the temporary one, which
    // mkstemp makes private to the owner.
    if (stat(path.c_str(), &old) != 0) return errno;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return errno;
    int error = 0;
    for (size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is tried again and a partial one goes on from where it stopped.
        if (n < 0 && errno != EINTR) error = errno;
        if (n > 0) done += static_cast<size_t>(n);
    }
    if (error == 0 && fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the directory.
    const std::string directory = std::filesystem::path(path).parent_path().string();
    const int dir = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

}  // namespace printer
