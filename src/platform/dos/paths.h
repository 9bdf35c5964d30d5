// Path helpers: the separator, joining, the current directory, and splitting
// a path into directory, name and extension as the DOS path routines do.
#pragma once
#include <string>

namespace dos {
constexpr char kPathSeparator = '/';

// The split flags of a path.
constexpr int kPathWildcards = 0x01;
constexpr int kPathExtension = 0x02;
constexpr int kPathFileName = 0x04;
constexpr int kPathDirectory = 0x08;

struct PathParts {
    std::string dir;   // with its trailing separator
    std::string name;
    std::string ext;   // with its leading dot
    int flags = 0;
};

// dir + name, with a separator between them unless dir is empty or already
// ends with one.
std::string JoinPath(const std::string& dir, const std::string& name);
// The current working directory; empty when it cannot be read.
std::string CurrentDirectory();
// Whether path names a directory (the empty path: the working directory).
bool IsDirectory(const std::string& path);
PathParts SplitPath(const std::string& path);
// Puts the parts together, leaving out empty ones: the directory with a
// separator after it, the name, the extension with a dot in front.
std::string MergePath(const std::string& dir, const std::string& name, const std::string& ext);
}  // namespace dos
