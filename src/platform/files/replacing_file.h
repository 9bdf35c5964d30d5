// A user's file being written. The bytes go to a temporary file beside the
// target, which takes the target's place only once it is whole and on disk
// (a symbolic link there is replaced, not written through): a write that
// fails half-way leaves the file it was to replace byte for byte, and no
// temporary file. Every writer of every program goes through this.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

class ReplacingFile {
public:
    // Creates the temporary file; get() is null when that failed.
    explicit ReplacingFile(const char* target);
    // Without a successful commit the temporary file is removed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    std::FILE* get() const { return file_; }
    explicit operator bool() const { return file_ != nullptr; }
    // Flushes the bytes to disk and renames the temporary file over the
    // target; false, with the temporary file removed, when any step fails.
    bool commit();
    // "Cannot write TARGET: REASON" once a step (creating, writing, syncing,
    // renaming) has failed, else empty; in at most `most` characters, a long
    // target giving up its start ("...") so that the reason stays.
    std::string failure(size_t most = std::string::npos) const;
    // The errno of the first step that failed, 0 while none has.
    int error() const { return error_; }

private:
    static ssize_t write_bytes(void* cookie, const char* bytes, size_t size);
    static int close_descriptor(void* cookie);
    void fail(int error);

    std::string target_;
    std::string directory_;
    std::string temporary_;  // empty once removed or renamed
    std::FILE* file_ = nullptr;
    int fd_ = -1;
    int error_ = 0;          // errno of the first step that failed
};

// "Cannot write PATH: REASON" for errno error.
std::string cannot_write(const std::string& path, int error);

// A file-size limit (ulimit -f) ends a process with SIGXFSZ unless it is
// ignored; ignored, a write past it fails with EFBIG, which a ReplacingFile
// handles like a full disk. Every program calls this first.
void ignore_file_size_signal();
