// Output of the run-length packers: bytes go to a buffer, or with none are
// only counted, so one pass can size a packed row before it is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteSink {
public:
    explicit ByteSink(uint8_t* out) : out_(out) {}
    void put(uint8_t b) {
        if (out_) out_[size_] = b;
        ++size_;
    }
    void put(const uint8_t* bytes, size_t n) {
        if (out_) std::memcpy(out_ + size_, bytes, n);
        size_ += n;
    }
    size_t size() const { return size_; }

private:
    uint8_t* out_;
    size_t size_ = 0;
};
