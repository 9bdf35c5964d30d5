// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes away.
//   support::TempDir dir;  dir.file("shot.png")  -> ".../shot.png"
#pragma once
#include <filesystem>
#include <string>

namespace support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a file in the directory (not created).
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes text to a file in the directory and returns its path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace support
