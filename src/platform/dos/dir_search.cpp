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
}  // namespace

bool NameMatches(const char* pattern, const char* name) {
    const std::string escaped = EscapeForFnmatch(pattern);
    if (Fits(escaped, name)) return true;
    const size_t length = std::strlen(pattern);
    return length >= 2 && std::strcmp(pattern + length - 2, ".*") == 0 &&
           std::strchr(name, '.') == nullptr && Fits(escaped, std::string(name) + ".");
}

uint8_t EntryAttributes(const char* path, const char* name) {
    struct stat info;
    if (stat(path, &info) != 0 && lstat(path, &info) != 0) return kAttrSystem;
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
    return attr;
}

std::vector<fileEntry> FindFiles(const char* pattern, uint8_t attr) {
    std::vector<fileEntry> found;
    const std::string full = pattern;
    const size_t slash = full.rfind(kPathSeparator);
    const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
    if (namePattern.empty()) return found;

    DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return found;
    const uint8_t special = kAttrHidden | kAttrSystem | kAttrDirectory;
    while (const dirent* entry = readdir(listing)) {
        if (std::strlen(entry->d_name) >= sizeof(fileEntry::fileName)) continue;
        if (!NameMatches(namePattern.c_str(), entry->d_name)) continue;
        const std::string path = dir + entry->d_name;
        const uint8_t entryAttr = EntryAttributes(path.c_str(), entry->d_name);
        if (entryAttr & special & ~attr) continue;
        fileEntry item{};
        std::strcpy(item.fileName, entry->d_name);
        item.fileAttr = entryAttr;
        struct stat info;
        if (!(entryAttr & kAttrDirectory) && stat(path.c_str(), &info) == 0)
            item.fileSize = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(info.st_size);
        found.push_back(item);
    }
    closedir(listing);
    return found;
}
}  // namespace dos
