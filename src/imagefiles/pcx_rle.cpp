/*
 * Packs and unpacks PCX lines, in which a byte with its top two bits set carries a repeat count in
 * its low six bits and the next byte carries the value. The decoder keeps no state: a caller that
 * runs short of input passes the returned produced back in, with the unconsumed bytes at the
 * front. The encoder sends its output through LineOutput, which picks the plain or the counted
 * form.
 */
#include "imagefiles/pcx_rle.h"

#include <algorithm>
#include <cstring>

#include "imagefiles/byte_sink.h"

namespace {
constexpr uint8_t kRunFlag = 0xC0;
constexpr size_t kMaxPiece = 63;
}  // namespace

PcxLineProgress pcx_decode_line(std::span<const uint8_t> in, size_t line_length,
                                std::span<uint8_t> keep, size_t produced) {
    size_t pos = 0;
    while (produced < line_length) {
        if (pos >= in.size()) return {pos, produced, false};
        const uint8_t b = in[pos];
        size_t count = 1;
        uint8_t value = b;
        if ((b & kRunFlag) == kRunFlag) {
            if (in.size() - pos < 2) return {pos, produced, false};
            count = b & 0x3F;
            value = in[pos + 1];
            pos += 2;
        } else {
            pos += 1;
        }
        count = std::min(count, line_length - produced);
        // Without this test the subtraction below would wrap once produced has passed keep.size().
        if (produced < keep.size()) {
            const size_t stored = std::min(count, keep.size() - produced);
            std::memset(keep.data() + produced, value, stored);
        }
        produced += count;
    }
    return {pos, produced, true};
}

namespace {

class LineOutput {
public:
    explicit LineOutput(uint8_t* out) : sink_(out) {}
    void piece(size_t n, uint8_t value) {
        // A lone value of 0xC0 or more would be read back as a count, so 0xC5 goes out as C1 C5.
        if (n >= 2 || value >= kRunFlag) sink_.put(uint8_t(kRunFlag | n));
        sink_.put(value);
    }
    size_t size() const { return sink_.size(); }

private:
    ByteSink sink_;
};

}  // namespace

size_t pcx_encode_line(std::span<const uint8_t> line, uint8_t pad_mask, uint8_t* out) {
    if (line.empty()) return 0;
    LineOutput coded(out);
    const size_t last = line.size() - 1;
    size_t i = 0;
    while (i < last) {
        size_t run = 1;
        while (i + run < last && line[i + run] == line[i]) ++run;
        // A run of 130 becomes pieces of 63, 63 and 4.
        for (size_t left = run; left > 0;) {
            const size_t n = std::min(left, kMaxPiece);
            coded.piece(n, line[i]);
            left -= n;
        }
        i += run;
    }
    coded.piece(1, uint8_t(line[last] | pad_mask));
    return coded.size();
}
