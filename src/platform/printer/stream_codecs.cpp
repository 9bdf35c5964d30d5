/*
 * Turns page bytes into a zlib stream, a run-length stream or ASCII85 text. The three functions
 * share no state and none calls another, so the caller decides how to chain them.
 */
#include "platform/printer/stream_codecs.h"

#include <zlib.h>

namespace printer {

bool Deflate(std::span<const uint8_t> bytes, std::vector<uint8_t>& out) {
    // compress2 needs worst-case room up front; it then lowers size to the bytes written, and the
    // second resize trims out to that.
    uLongf size = compressBound(bytes.size());
    out.resize(size);
    if (compress2(out.data(), &size, bytes.data(), bytes.size(), Z_DEFAULT_COMPRESSION) != Z_OK) return false;
    out.resize(size);
    return true;
}

std::vector<uint8_t> RunLengthEncode(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> out;
    out.reserve(bytes.size() + bytes.size() / 128 + 2);
    size_t i = 0;
    while (i < bytes.size()) {
        size_t run = 1;
        while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i]) ++run;
        if (run >= 2) {
            // A run of 2 gives 255 and a run of 128 gives 129, so no run produces 128, the end
            // mark.
            out.push_back(static_cast<uint8_t>(257 - run));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run of two.
        size_t literal = 1;
        // Stops before an equal pair so the next round can code it as a run: A A B C C becomes 255
        // A, 0 B, 255 C, then 128.
        while (i + literal < bytes.size() && literal < 128 &&
               !(i + literal + 1 < bytes.size() && bytes[i + literal] == bytes[i + literal + 1]))
            ++literal;
        out.push_back(static_cast<uint8_t>(literal - 1));
        out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + literal);
        i += literal;
    }
    out.push_back(128);
    return out;
}

std::string Ascii85Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 5 / 4 + bytes.size() / 60 + 8);
    size_t column = 0;
    auto put = [&](char c) {
        out += c;
        if (++column == 75) {
            out += '\n';
            column = 0;
        }
    };
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const size_t n = std::min<size_t>(4, bytes.size() - i);
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) group = group << 8 | (k < n ? bytes[i + k] : 0);
        // Only a full group may shrink to z; a lone zero byte comes out as !! so that its length
        // survives.
        if (n == 4 && group == 0) {
            put('z');
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + group % 85);
            group /= 85;
        }
        // A last group of n bytes yields n + 1 digits.
        for (size_t k = 0; k <= n; ++k) put(digits[k]);
    }
    out += "~>";
    return out;
}

}  // namespace printer
