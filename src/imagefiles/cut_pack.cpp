#include "imagefiles/cut_pack.h"

#include <algorithm>

#include "imagefiles/byte_order.h"
#include "imagefiles/byte_sink.h"

namespace {

constexpr int kMaxCode = 127;
constexpr uint8_t kRunFlag = 0x80;

// Length of the run of bytes equal to p[0] within the first limit bytes.
int run_length(const uint8_t* p, int limit) {
    int r = 1;
    while (r < limit && p[r] == p[0]) ++r;
    return r;
}

}  // namespace

int16_t CutFmtPackHeader(int16_t width, int16_t height, uint8_t* buffer) {
    if (buffer) {
        put_le16(buffer, uint16_t(width));
        put_le16(buffer + 2, uint16_t(height));
        put_le16(buffer + 4, 0);
    }
    return kCutHeaderSize;
}

int16_t CutFmtPackLine(const uint8_t* pixels, int16_t count, uint8_t* buffer) {
    ByteSink out(buffer);
    const uint8_t* p = pixels;
    int n = std::max<int>(count, 0);
    while (n > 0) {
        // A literal block stops before a run worth coding: two equal bytes
        // at its very start, three anywhere after.
        const int considered = std::min(n, kMaxCode);
        int k = 0;
        while (k < considered) {
            const int r = run_length(p + k, considered - k);
            if (r >= (k == 0 ? 2 : 3)) break;
            ++k;
        }
        if (k > 0) {
            out.put(uint8_t(k));
            out.put(p, size_t(k));
            p += k;
            n -= k;
        }
        if (n == 0) break;
        const int r = run_length(p, std::min(n, kMaxCode));
        out.put(uint8_t(kRunFlag | r));
        out.put(*p);
        p += r;
        n -= r;
    }
    out.put(0);
    return int16_t(out.size());
}

int16_t CutFmtPackLineAndHeader(const uint8_t* pixels, int16_t count, uint8_t* buffer) {
    const int16_t line = CutFmtPackLine(pixels, count, buffer ? buffer + 2 : nullptr);
    if (buffer) put_le16(buffer, uint16_t(line));
    return int16_t(line + 2);
}
