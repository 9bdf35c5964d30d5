// Byte-exact tables for the three run-length codings, plus round trips of
// the packers through their own decoders on varied rows.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imagefiles/byterun1.h"
#include "imagefiles/cut_pack.h"
#include "imagefiles/pcx_rle.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(size_t n, uint8_t v) { return Bytes(n, v); }
// Takes a by value as the working copy, so the caller's vector stays as it was and calls can be
// nested.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Values count up from 0 and wrap after 255, so the bytes are distinct only up to n = 256;
// distinct(129) ends in 128.
Bytes distinct(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i);
    return b;
}
// Gives the stored byte of a signed control code: ctl(-9) is 0xF7.
uint8_t ctl(int n) { return uint8_t(int8_t(n)); }

// Packs into a buffer of the limit size, packs again with a null output, which only counts, and
// cuts the buffer to the size returned. Both calls must return the same number, because callers
// may size a buffer from the counting one.
Bytes pack_byterun1(const Bytes& row) {
    Bytes out(byterun1_packed_limit(row.size()));
    const size_t size = byterun1_pack(row, out.data());
    EXPECT_EQ(size, byterun1_pack(row, nullptr)) << "counting and packing disagree";
    out.resize(size);
    return out;
}

struct Case {
    const char* name;
    Bytes input;
    Bytes expected;
};

// A literal of n bytes has the code n - 1 and a run of n has 1 - n, so ten equal bytes start with
// -9. A code covers at most 128 bytes: 129 equal ones become a run of 128 (-127) and a literal of
// one (0). A pair inside a literal stays there: 1 2 2 3 takes 5 bytes, where splitting it would
// take 6.
TEST(ByteRun1Pack, ProducesThePublishedPackerOutput) {
    const Case cases[] = {
        {"10 equal", repeat(10, 7), {ctl(-9), 7}},
        {"3 distinct", {1, 2, 3}, {2, 1, 2, 3}},
        {"A A B", {'A', 'A', 'B'}, {ctl(-1), 'A', 0, 'B'}},
        {"129 equal", repeat(129, 5), {ctl(-127), 5, 0, 5}},
        {"one byte", {9}, {0, 9}},
        {"two equal after literal stay literal", {1, 2, 2, 3}, {3, 1, 2, 2, 3}},
        {"run of 3 breaks literal", {1, 2, 3, 3, 3}, {1, 1, 2, ctl(-2), 3}},
        {"129 distinct", distinct(129), concat(concat({127}, distinct(128)), {0, 128})},
    };
    for (const Case& c : cases) EXPECT_EQ(pack_byterun1(c.input), c.expected) << c.name;
}

TEST(ByteRun1Unpack, DecodesCodesAndToleratesOneExtraByte) {
    Bytes row(4);
    // -128 is a no-op; a literal and a run fill the row.
    const Bytes in = {ctl(-128), 1, 9, 8, ctl(-1), 7};
    // After the skipped -128, code 1 copies the two bytes 9 8 and code -1 repeats 7 twice, which
    // fills the row exactly at the end of the input.
    const UnpackProgress p = byterun1_unpack(in, row);
    EXPECT_EQ(p.status, UnpackStatus::Done);
    EXPECT_EQ(p.consumed, in.size());
    EXPECT_EQ(row, (Bytes{9, 8, 7, 7}));

    // A last code one byte too long is accepted, two bytes too long is not.
    Bytes row2(2);
    // Code -2 means three copies for a row of two: the third is dropped and the row still counts
    // as done.
    EXPECT_EQ(byterun1_unpack(Bytes{ctl(-2), 4}, row2).status, UnpackStatus::Done);
    EXPECT_EQ(row2, (Bytes{4, 4}));
    // Code -3 means four copies, two more than fit; the literal code 3 below is too long by the
    // same amount.
    EXPECT_EQ(byterun1_unpack(Bytes{ctl(-3), 4}, row2).status, UnpackStatus::Overrun);
    EXPECT_EQ(byterun1_unpack(Bytes{3, 1, 2, 3, 4}, row2).status, UnpackStatus::Overrun);
}

TEST(ByteRun1Unpack, StopsBeforeACodeCutShortAndResumes) {
    Bytes row(5);
    const Bytes all = {1, 'a', 'b', 2, 'c', 'd', 'e'};
    for (size_t cut = 0; cut <= all.size(); ++cut) {
        // Clearing the row keeps bytes of the previous cut from hiding a resume that writes too
        // little.
        row.assign(5, 0);
        const UnpackProgress first = byterun1_unpack(std::span(all).first(cut), row);
        ASSERT_LE(first.consumed, cut);
        // The second call starts at the first unconsumed byte and goes on at the row position
        // already reached. With a cut at 5, the literal c d e is incomplete, so consumed has to
        // stay at 3, on its code; any later and a pixel byte would be read as a code.
        const UnpackProgress rest =
            byterun1_unpack(std::span(all).subspan(first.consumed), row, first.produced);
        EXPECT_EQ(rest.status, UnpackStatus::Done) << "cut at " << cut;
        EXPECT_EQ(row, (Bytes{'a', 'b', 'c', 'd', 'e'})) << "cut at " << cut;
    }
}

Bytes encode_pcx(const Bytes& line, uint8_t pad_mask = 0) {
    Bytes out(pcx_encoded_limit(line.size()));
    const size_t size = pcx_encode_line(line, pad_mask, out.data());
    EXPECT_EQ(size, pcx_encode_line(line, pad_mask, nullptr));
    out.resize(size);
    return out;
}

// The last byte is kept out of any run. Of 80 equal bytes, 79 are coded as 63 (0xFF) and 16
// (0xD0), then the last follows plain. A byte of 0xC0 or above would read as a count, so even a
// single one needs 0xC1 before it.
TEST(PcxEncode, CodesEveryByteOnceWithTheLastByteAlone) {
    const Case cases[] = {
        {"80 equal", repeat(80, 0x11), {0xFF, 0x11, 0xD0, 0x11, 0x11}},
        {"64 equal", repeat(64, 0x22), {0xFF, 0x22, 0x22}},
        {"63 equal", repeat(63, 0x33), {0xFE, 0x33, 0x33}},
        {"last byte 0xC0 or above", {0x01, 0x02, 0xC7}, {0x01, 0x02, 0xC1, 0xC7}},
        {"single high byte inside", {0xD5, 0x00}, {0xC1, 0xD5, 0x00}},
        {"one byte", {0x40}, {0x40}},
    };
    for (const Case& c : cases) EXPECT_EQ(encode_pcx(c.input), c.expected) << c.name;
}

TEST(PcxEncode, SetsThePadBitsOfTheLastByte) {
    // 13 one-bit pixels: 2 bytes, 3 unused low bits.
    EXPECT_EQ(encode_pcx({0xAA, 0xA8}, 0x07), (Bytes{0xAA, 0xAF}));
}

// A run longer than the line is used up whole: 0xC5 offers five bytes, the line takes three, and
// consumed is 2, with nothing carried into the next line.
TEST(PcxDecode, RunsZeroCountsAndLineEnds) {
    struct DecodeCase {
        const char* name;
        Bytes in;
        size_t line;
        Bytes expected;
        size_t consumed;
    };
    const DecodeCase cases[] = {
        {"0xC0 yields nothing", {0xC0, 0x55, 0x01, 0x02}, 2, {0x01, 0x02}, 4},
        {"0xC1 0xC5 is one byte", {0xC1, 0xC5, 0x03}, 2, {0xC5, 0x03}, 3},
        {"run cut at line end", {0xC5, 0x09, 0x04}, 3, {0x09, 0x09, 0x09}, 2},
    };
    for (const DecodeCase& c : cases) {
        Bytes line(c.line);
        const PcxLineProgress p = pcx_decode_line(c.in, c.line, line);
        EXPECT_TRUE(p.done) << c.name;
        EXPECT_EQ(line, c.expected) << c.name;
        EXPECT_EQ(p.consumed, c.consumed) << c.name;
    }
}

// The line is 5 bytes long but only 2 are kept. The run of four and the single 0x08 all count in
// produced, so the decoder finds the line end however small the buffer is.
TEST(PcxDecode, CountsBytesBeyondWhatIsKept) {
    Bytes keep(2);
    const Bytes in = {0xC4, 0x07, 0x08};
    const PcxLineProgress p = pcx_decode_line(in, 5, keep);
    EXPECT_TRUE(p.done);
    EXPECT_EQ(p.produced, 5u);
    EXPECT_EQ(keep, (Bytes{0x07, 0x07}));
}

// Consumed stops at 1, on the 0xC2, so a caller can retry from there once the value byte has
// arrived.
TEST(PcxDecode, LeavesARunCodeWithoutItsValueUnconsumed) {
    Bytes line(3);
    const PcxLineProgress p = pcx_decode_line(Bytes{0x01, 0xC2}, 3, line);
    EXPECT_FALSE(p.done);
    EXPECT_EQ(p.consumed, 1u);
    EXPECT_EQ(p.produced, 1u);
}

// The line packer alone leaves out the two size bytes in front, hence the + 2. As above, null
// outputs only count.
Bytes pack_cut(const Bytes& pixels) {
    Bytes out(size_t(cut_line_buffer_size(int32_t(pixels.size()))));
    const int16_t size = CutFmtPackLineAndHeader(pixels.data(), int16_t(pixels.size()), out.data());
    EXPECT_EQ(size, CutFmtPackLineAndHeader(pixels.data(), int16_t(pixels.size()), nullptr));
    EXPECT_EQ(size, CutFmtPackLine(pixels.data(), int16_t(pixels.size()), nullptr) + 2);
    out.resize(size_t(size));
    return out;
}

// The first two bytes, low byte first, give the size of what follows, closing zero included. A run
// sets the top bit over a count of at most 127: 300 is 127 + 127 + 46, and 46 gives 0xAE. A pair
// becomes a run at the start or after a run, but stays literal inside one.
TEST(CutPack, PacksLinesAsPublished) {
    const uint8_t A = 'A', B = 'B', C = 'C', D = 'D';
    const Case cases[] = {
        {"A B C D", {A, B, C, D}, {6, 0, 4, A, B, C, D, 0}},
        {"A A A B", {A, A, A, B}, {5, 0, 0x83, A, 1, B, 0}},
        {"A B B B", {A, B, B, B}, {5, 0, 1, A, 0x83, B, 0}},
        {"A B B C", {A, B, B, C}, {6, 0, 4, A, B, B, C, 0}},
        {"300 equal", repeat(300, 9), {7, 0, 0xFF, 9, 0xFF, 9, 0xAE, 9, 0}},
        {"1 pixel", {5}, {3, 0, 1, 5, 0}},
        {"two equal at start", {A, A, B}, {5, 0, 0x82, A, 1, B, 0}},
        {"two equal after a run", {A, A, A, B, B}, {5, 0, 0x83, A, 0x82, B, 0}},
        {"127 distinct and one more", concat(distinct(127), {200}),
         concat(concat({131, 0, 127}, distinct(127)), {0x81, 200, 0})},
    };
    for (const Case& c : cases) EXPECT_EQ(pack_cut(c.input), c.expected) << c.name;
}

TEST(CutPack, HeaderIsLittleEndianWidthHeightAndZero) {
    uint8_t h[6];
    EXPECT_EQ(CutFmtPackHeader(0x0123, 0x0201, h), 6);
    EXPECT_EQ(Bytes(h, h + 6), (Bytes{0x23, 0x01, 0x01, 0x02, 0, 0}));
    EXPECT_EQ(CutFmtPackHeader(1, 1, nullptr), 6);
}

// Rows of short runs and noise over few values, where the codings' edge
// rules (run thresholds, 63/127/128 limits) meet often.
std::vector<Bytes> varied_rows() {
    // The fixed seed gives the same rows on each run, so a failure can be repeated.
    std::mt19937 rng(42);
    std::vector<Bytes> rows;
    for (size_t n : {1, 2, 3, 62, 63, 64, 65, 127, 128, 129, 130, 255, 256, 257, 700}) {
        for (int kind = 0; kind < 4; ++kind) {
            Bytes row(n);
            uint8_t v = 0;
            for (auto& b : row) {
                // Kind 0 draws a new value for every byte, the others on average once in 40, 80 or
                // 120 bytes. Kinds 0 to 2 draw from 0xBE to 0xC0, on both sides of the point where
                // PCX needs a count; kind 3 draws from all 256.
                if (rng() % (kind == 0 ? 1 : kind * 40) == 0) v = uint8_t(rng() % (kind == 3 ? 256 : 3) + 0xBE);
                b = v;
            }
            rows.push_back(row);
        }
    }
    return rows;
}

TEST(RoundTrip, PackersInvertTheirDecoders) {
    for (const Bytes& row : varied_rows()) {
        const Bytes packed = pack_byterun1(row);
        EXPECT_LE(packed.size(), byterun1_packed_limit(row.size()));
        Bytes back(row.size());
        const UnpackProgress p = byterun1_unpack(packed, back);
        EXPECT_EQ(p.status, UnpackStatus::Done);
        EXPECT_EQ(p.consumed, packed.size());
        EXPECT_EQ(back, row) << "ByteRun1, " << row.size() << " bytes";

        const Bytes coded = encode_pcx(row);
        Bytes line(row.size());
        const PcxLineProgress q = pcx_decode_line(coded, row.size(), line);
        EXPECT_TRUE(q.done);
        EXPECT_EQ(q.consumed, coded.size());
        EXPECT_EQ(line, row) << "PCX, " << row.size() << " bytes";

        const Bytes cut = pack_cut(row);
        EXPECT_LE(cut.size(), size_t(cut_line_buffer_size(int32_t(row.size()))));
        Bytes pixels;
        // The CUT line is decoded by hand, from behind its size bytes up to the zero code. The
        // index only ever lands on codes, so a pixel of value 0 can't end the loop early.
        for (size_t i = 2; cut[i] != 0;) {
            const uint8_t c = cut[i];
            if (c & 0x80) {
                pixels.insert(pixels.end(), c & 0x7F, cut[i + 1]);
                i += 2;
            } else {
                pixels.insert(pixels.end(), cut.begin() + long(i) + 1, cut.begin() + long(i) + 1 + c);
                i += 1 + c;
            }
        }
        EXPECT_EQ(pixels, row) << "CUT, " << row.size() << " bytes";
    }
}

}  // namespace
