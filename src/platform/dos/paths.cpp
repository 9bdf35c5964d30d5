/*
 * Handles paths as plain text, apart from two helpers that ask the system. MergePath builds on
 * JoinPath and puts back together exactly what SplitPath took apart, since the parts keep their
 * separator and dot.
 */
#include "platform/dos/paths.h"

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dos {
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == kPathSeparator) return dir + name;
    return dir + kPathSeparator + name;
}

std::string CurrentDirectory() {
    // A directory path that does not fit in 4096 bytes, with its end mark, makes getcwd fail and
    // so gives the empty string.
    std::vector<char> buffer(4096);
    return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.empty() ? "." : path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

PathParts SplitPath(const std::string& path) {
    PathParts parts;
    const size_t slash = path.rfind(kPathSeparator);
    std::string file = path;
    if (slash != std::string::npos) {
        parts.dir = path.substr(0, slash + 1);
        file = path.substr(slash + 1);
    }
    // A leading dot starts a name (".profile", ".."), not an extension.
    const size_t dot = file.rfind('.');
    // "b.tar.gz" splits at its last dot into "b.tar" and ".gz". ".." needs its own test because
    // its last dot is at 1, not 0.
    if (dot != std::string::npos && dot > 0 && file != "..") {
        parts.ext = file.substr(dot);
        file.resize(dot);
    }
    parts.name = file;
    if (!parts.dir.empty()) parts.flags |= kPathDirectory;
    if (!parts.name.empty()) parts.flags |= kPathFileName;
    if (!parts.ext.empty()) parts.flags |= kPathExtension;
    // A wildcard in the directory part does not set the flag.
    if ((parts.name + parts.ext).find_first_of("*?") != std::string::npos) parts.flags |= kPathWildcards;
    return parts;
}

std::string MergePath(const std::string& dir, const std::string& name, const std::string& ext) {
    std::string path = JoinPath(dir, name);
    if (!ext.empty()) path += (ext.front() == '.' ? "" : ".") + ext;
    return path;
}
}  // namespace dos
