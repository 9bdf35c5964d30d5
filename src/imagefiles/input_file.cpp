/*
 * Buffers a file so that decoders can work on its bytes in place: start_ to end_ marks the unread
 * part of buffer_, and the file's own position stands at end_. fill moves that part to the front
 * and reads on, consume advances start_, and read loops over the two. A refill moves the bytes, so
 * a span from fill must be used up before the next one.
 */
#include "imagefiles/input_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "toolkit/tool_memory.h"

InputFile::InputFile(const char* name)
    : file_(std::fopen(name, "rb")), buffer_(nullptr) {
    if (!file_) return;
    buffer_ = static_cast<uint8_t*>(tool_malloc(kBufferSize));
    // Without a buffer the file is closed again, so is_open also reports this failure.
    if (!buffer_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

InputFile::~InputFile() {
    if (file_) std::fclose(file_);
    tool_free(buffer_);
}

std::span<const uint8_t> InputFile::fill(size_t want) {
    want = std::min(want, kBufferSize);
    if (end_ - start_ < want && file_) {
        std::memmove(buffer_, buffer_ + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
        while (end_ < kBufferSize) {
            const size_t got = std::fread(buffer_ + end_, 1, kBufferSize - end_, file_);
            if (got == 0) break;
            end_ += got;
        }
    }
    return {buffer_ + start_, end_ - start_};
}

bool InputFile::read(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        const auto in = fill(out.size() - done);
        if (in.empty()) return false;
        const size_t n = std::min(in.size(), out.size() - done);
        std::memcpy(out.data() + done, in.data(), n);
        consume(n);
        done += n;
    }
    return true;
}

bool InputFile::skip(uint64_t n) {
    const size_t buffered = end_ - start_;
    if (n <= buffered) {
        consume(size_t(n));
        return true;
    }
    // The file already stands past the buffered bytes, so only the rest is sought: skipping 100
    // with 30 buffered seeks 70.
    start_ = end_ = 0;
    const uint64_t rest = n - buffered;
    if (rest > uint64_t(INT64_MAX)) return false;
    return fseeko(file_, off_t(rest), SEEK_CUR) == 0;
}

bool InputFile::read_tail(std::span<uint8_t> out) {
    start_ = end_ = 0;
    if (fseeko(file_, -off_t(out.size()), SEEK_END) != 0) return false;
    return read(out);
}

uint64_t InputFile::remaining() const {
    struct stat status;
    if (fstat(fileno(file_), &status) != 0) return 0;
    // Unread bytes put the file ahead of the reader: at 65536 with 1000 unread, the position is
    // 64536.
    const uint64_t position = uint64_t(ftello(file_)) - (end_ - start_);
    return uint64_t(status.st_size) > position ? uint64_t(status.st_size) - position : 0;
}
