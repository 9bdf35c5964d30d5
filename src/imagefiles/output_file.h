// A picture file being written. The bytes go to a temporary file beside the
// target, which takes the target's place only once it is whole and on disk:
// a save that fails half-way leaves the file it was to replace as it was.
#pragma once
#include <cstdio>
#include <string>

class OutputFile {
public:
    // Creates the temporary file; get() is null when that failed.
    explicit OutputFile(const char* name);
    // Without a successful commit the temporary file is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Flushes the bytes to disk and renames the temporary file over the
    // target; false, with the temporary file removed, when any step fails.
    bool commit();

private:
    std::string target_;
    std::string directory_;
    std::string temporary_;  // empty once removed or renamed
    std::FILE* file_ = nullptr;
};
