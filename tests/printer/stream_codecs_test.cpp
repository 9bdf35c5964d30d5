// The run-length encoding of PostScript bands, decoded as RunLengthDecode
// reads it (the rendering tests decode ASCII85 and Flate with the real tools).
#include <gtest/gtest.h>

#include <random>

#include "platform/printer/stream_codecs.h"

namespace {

// RunLengthDecode; false when the end-of-data byte is not the last.
bool Decode(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    size_t i = 0;
    while (i < in.size() && in[i] != 128) {
        const int n = in[i++];
        if (n < 128) {
            if (i + n + 1 > in.size()) return false;
            out.insert(out.end(), in.begin() + i, in.begin() + i + n + 1);
            i += n + 1;
        } else {
            if (i >= in.size()) return false;
            out.insert(out.end(), 257 - n, in[i++]);
        }
    }
    return i + 1 == in.size();
}

TEST(StreamCodecs, RunLengthRoundTripsAndPacksRuns) {
    std::mt19937 random(7);
    std::vector<uint8_t> noise(1000);
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> mixed;
    for (int i = 0; i < 50; ++i) mixed.insert(mixed.end(), static_cast<size_t>(i * 7 % 300), static_cast<uint8_t>(i));
    const std::vector<std::vector<uint8_t>> cases = {
        {}, {9}, {1, 1}, {1, 2, 1, 2}, std::vector<uint8_t>(128, 5), std::vector<uint8_t>(129, 5),
        std::vector<uint8_t>(1000, 0), noise, mixed,
    };
    for (const auto& bytes : cases) {
        const auto encoded = printer::RunLengthEncode(bytes);
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(Decode(encoded, decoded)) << bytes.size();
        EXPECT_EQ(decoded, bytes);
    }
    EXPECT_EQ(printer::RunLengthEncode(std::vector<uint8_t>(1000, 0)).size(), 8 * 2 + 1u);
    EXPECT_LE(printer::RunLengthEncode(noise).size(), noise.size() + noise.size() / 128 + 2);
}

}  // namespace
