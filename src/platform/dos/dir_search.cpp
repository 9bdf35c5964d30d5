#include "platform/dos/dir_search.h"

#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>

#include "platform/dos/paths.h"

namespace dos {
namespace {
// Only "*" and "?" are wildcards: brackets and backslashes stand for themselves.
std::string EscapeForFnmatch(const char* pattern) {
    std::string escaped;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '[' || *p == ']' || *p == '\\') escaped += '\\';
        escaped += *p;
    }
    return escaped;
}

bool Fits(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// A name pattern, prepared once for a whole listing: "*" any run of
// characters, "?" one character, case ignored; a pattern ending in ".*" also
// fits names without a dot ("*.*" fits every name).
class NamePattern {
public:
    explicit NamePattern(const std::string& pattern)
        : escaped_(EscapeForFnmatch(pattern.c_str())),
          dotStar_(pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {}
    bool Matches(const char* name) const {
        if (Fits(escaped_, name)) return true;
        return dotStar_ && std::strchr(name, '.') == nullptr && Fits(escaped_, std::string(name) + ".");
    }

private:
    std::string escaped_;
    bool dotStar_;
};

// The attributes a directory entry is reported with: directory, read-only
// (not writable by its owner), hidden (a name starting with a dot, other than
// "." and ".."), system (neither a regular file nor a directory), archive
// (a regular file); and the size of what it names, 0 for a directory or
// when the entry cannot be followed.
uint8_t EntryAttributes(const char* path, const char* name, uint32_t& size) {
    size = 0;
    struct stat info;
    const bool followed = stat(path, &info) == 0;
    if (!followed && lstat(path, &info) != 0) return kAttrSystem;
    uint8_t attr = 0;
    if (S_ISDIR(info.st_mode))
        attr |= kAttrDirectory;
    else if (S_ISREG(info.st_mode))
        attr |= kAttrArchive;
    else
        attr |= kAttrSystem;
    if (!(info.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        attr |= kAttrHidden;
    if (followed && !(attr & kAttrDirectory))
        size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
    return attr;
}
}  // namespace

std::vector<fileEntry> FindFiles(const char* pattern, uint8_t attr) {
    std::vector<fileEntry> found;
    const std::string full = pattern;
    const size_t slash = full.rfind(kPathSeparator);
    const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
    if (namePattern.empty()) return found;

    DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return found;
    const NamePattern names(namePattern);
    const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
    while (const dirent* entry = readdir(listing)) {
        if (std::strlen(entry->d_name) >= sizeof(fileEntry::fileName)) continue;
        if (!names.Matches(entry->d_name)) continue;
        const std::string path = dir + entry->d_name;
        fileEntry item{};
        item.fileAttr = EntryAttributes(path.c_str(), entry->d_name, item.fileSize);
        if (item.fileAttr & special & ~attr) continue;
        std::strcpy(item.fileName, entry->d_name);
        found.push_back(item);
    }
    closedir(listing);
    return found;
}
}  // namespace dos
