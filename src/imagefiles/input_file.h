// A picture file opened for reading only, read front to back through a
// window of buffered bytes that the span decoders work on directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

class InputFile {
public:
    explicit InputFile(const char* name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return file_ != nullptr; }
    // Reads exactly out.size() bytes; false when the file ends first.
    bool read(std::span<uint8_t> out);
    // Reads the last out.size() bytes of the file; false when it is shorter.
    // Reading goes on from the end.
    bool read_tail(std::span<uint8_t> out);
    // Passes over n bytes; false when the file cannot seek there.
    bool skip(uint64_t n);
    // The buffered bytes, refilled so that at least want of them (at most
    // the buffer's size) are there unless the file ends first.
    std::span<const uint8_t> fill(size_t want);
    // Marks the first n bytes of the last fill as used.
    void consume(size_t n) { start_ += n; }
    // The bytes from the reading position to the end of the file.
    uint64_t remaining() const;

private:
    static constexpr size_t kBufferSize = 1 << 16;
    std::FILE* file_;
    uint8_t* buffer_;
    size_t start_ = 0, end_ = 0;
};
