// The PCX reader and writer on memory ports: the header check and its
// messages, decoding rules, the written header and lines, round trips.
#include <gtest/gtest.h>

#include <cstring>

#include "imagefiles/pcx.h"
#include "imagefiles/picture_port.h"
#include "toolkit/message.h"

namespace {

using namespace pictures_test;

// A header of a 4-plane, 1-bit picture of w x h with the given line length.
Bytes header(int w, int h, int planes = 4, int bits = 1, int line = -1) {
    Bytes b(128, 0);
    b[0] = 10, b[1] = 5, b[2] = 1, b[3] = uint8_t(bits);
    // The header stores the last column and row, not the size, low byte first. A width of 300 is
    // stored as 299 = 0x012B, so byte 8 is 0x2B and byte 9 is 0x01.
    b[8] = uint8_t(w - 1), b[9] = uint8_t((w - 1) >> 8);
    b[10] = uint8_t(h - 1), b[11] = uint8_t((h - 1) >> 8);
    // Each of the 48 palette bytes differs, so a test can tell which one was read. Colour 1 starts
    // at byte 19 and has a red of 200 - 3 = 197.
    for (int i = 0; i < 48; ++i) b[size_t(16 + i)] = uint8_t(200 - i);
    b[65] = uint8_t(planes);
    // Without a given length, a line is the pixels' bits rounded up to whole bytes: 300 pixels of
    // 1 bit give 307 / 8 = 38.
    if (line < 0) line = (w * bits + 7) / 8;
    b[66] = uint8_t(line), b[67] = uint8_t(line >> 8);
    return b;
}

Bytes with(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

uint16_t read_bytes(const Bytes& file, uint8_t header_only, _palData* palette = nullptr,
                    PcxVgaColors* vga = nullptr) {
    // The name is the same for each call, and the tests build the expected messages from it. Each
    // call replaces the file of the one before.
    const std::string path = scratch_path("case.pcx");
    write_file(path, file);
    return pcx_read(path.c_str(), header_only, palette, vga);
}

class PcxTest : public ::testing::Test {
protected:
    // start_display returns at once when this mode is already running, so only a test that follows
    // one in another mode opens the display again.
    void SetUp() override { start_display(kVga16); }
};

TEST_F(PcxTest, HeaderCheckResultsAndMessages) {
    struct Case {
        const char* name;
        Bytes file;
        int16_t dev_tech;
        uint16_t result;
        const char* message;  // %s is the file name
    };
    Bytes bad_maker = header(8, 1, 3);
    bad_maker[0] = 11;
    Bytes bad_extent = header(8, 1);
    // Bytes 4 and 8 are the low bytes of the left and right edges, so the picture runs from column
    // 5 back to column 0.
    bad_extent[8] = 0, bad_extent[4] = 5;
    // The results add up: 1 for planes, 2 for bits, 4 for a bad header. The 8-bit header of one
    // plane gives 2 under devTech 0 but 1 + 2 = 3 under devTech 2, where its planes are refused as
    // well. With a wrong maker byte and 3 planes the result is 4 + 1 = 5, and the message is the
    // header's.
    const Case cases[] = {
        {"8 bits against 1", header(8, 1, 1, 8), 0, 2, "Bits/pixel not compatible with display"},
        {"planes mismatch", header(8, 1, 3), 2, 1, "Planes/pixel not compatible with display"},
        {"planes and bits", header(8, 1, 1, 8), 2, 3, "Planes/pixel not compatible with display"},
        {"bad maker hides planes", bad_maker, 2, 5, "%s has a bad header"},
        {"right edge left of left", bad_extent, 0, 4, "%s has a bad header"},
        {"short header", Bytes(127, 10), 0, 8, "Could not read %s"},
    };
    MemoryPort port(8, 1);
    const std::string path = scratch_path("case.pcx");
    for (const Case& c : cases) {
        port.bitmap()->devTech = c.dev_tech;
        // These files end at or before byte 128, so they are read with header_only set; a full
        // read would also need pixel data.
        EXPECT_EQ(read_bytes(c.file, 1), c.result) << c.name;
        char expected[200];
        // The message serves as the format. One without %s ignores the path, so a single call
        // covers both kinds.
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_STREQ(msg, expected) << c.name;
    }
    port.bitmap()->devTech = 0;
    EXPECT_EQ(pcx_read("/nonexistent/a.pcx", 0, nullptr), 0x10);
    EXPECT_STREQ(msg, "Can't open /nonexistent/a.pcx");
}

TEST_F(PcxTest, HeaderOnlyLeavesPortAndPaletteAlone) {
    MemoryPort port(8, 1);
    port.set(0, 0, 3);
    _palData palette[16] = {};
    // The header has a red of 200 for colour 0 and the port holds a 3, so a reader that went past
    // the header would change one of the values checked below.
    EXPECT_EQ(read_bytes(with(header(300, 200), {0xC5, 0xFF}), 1, palette), 0);
    EXPECT_EQ(PCXInfo.xmax, 299);
    EXPECT_EQ(PCXInfo.ymax, 199);
    EXPECT_EQ(PCXInfo.bytesPerLine, 38);
    EXPECT_EQ(palette[0].palRed, 0);
    EXPECT_EQ(port.get(0, 0), 3);
}

TEST_F(PcxTest, DecodesRunsAcrossPlanesAndCutsThemAtTheRowEnd) {
    // 8 pixels, 4 planes of 1 byte: the row is 4 bytes. A run of 6 (0xC6)
    // fills the first row and its rest is dropped; the second row is coded
    // with 0xC0 (nothing) and 0xC1 0xC5 (one 0xC5).
    const Bytes body = {0xC6, 0xF0, 0xC0, 0x77, 0x01, 0x02, 0xC1, 0xC5, 0x03};
    MemoryPort port(8, 2);
    _palData palette[16] = {};
    ASSERT_EQ(read_bytes(with(header(8, 2), body), 0, palette), 0);
    // The run puts 0xF0 into each of the 4 planes. Its upper four bits are pixels 0 to 3, which
    // get all plane bits, 1 + 2 + 4 + 8 = 15.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(port.get(x, 0), x < 4 ? 15 : 0) << x;
    // Planes 0x01, 0x02, 0xC5, 0x03: pixel 7 has bits 0, 2, 3; pixel 6 bits 1, 3.
    EXPECT_EQ(port.get(7, 1), 1 | 4 | 8);
    EXPECT_EQ(port.get(6, 1), 2 | 8);
    // Pixel 1 is the 0x40 bit of each plane byte. Only 0xC5 in plane 2 has it, which gives 1 << 2
    // = 4.
    EXPECT_EQ(port.get(1, 1), 4);
    // The 8-bit red of the file becomes the high byte of the 16-bit channel.
    EXPECT_EQ(palette[1].palRed, 197 << 8);
}

TEST_F(PcxTest, DecodesOnlyThePortsRowsAndRefusesAFileThatEndsBeforeThem) {
    // Three rows in the header; the port has two, and the file holds two.
    MemoryPort port(8, 2);
    // Neither row of the file decodes to 5, so a row left unread would show.
    port.fill([](int, int) { return 5; });
    ASSERT_EQ(read_bytes(with(header(8, 3), {0xC4, 0x00, 0xC4, 0xFF}), 0), 0);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(port.get(x, 0), 0);
        EXPECT_EQ(port.get(x, 1), 15);
    }
    // Cut short after the first row, mid-code after the first byte, or
    // right after the header.
    for (const Bytes& body : {Bytes{0xC4, 0x00}, Bytes{0xC4, 0x00, 0xC4}, Bytes{}}) {
        // The message buffer is shared and keeps its text between reads. Emptying it proves that
        // this read wrote the message.
        std::strcpy(msg, "");
        EXPECT_EQ(read_bytes(with(header(8, 3), body), 0), kPcxCutShort) << body.size();
        EXPECT_EQ(std::string(msg), scratch_path("case.pcx") + ": the picture data ends early");
    }
}

TEST_F(PcxTest, OnePlaneFileOnAFourPlaneDisplayUsesTheLowIndices) {
    MemoryPort port(8, 1);
    // 0xAA lies below 0xC0, so it is one literal byte, 10101010. It fills plane 0 only, and the
    // pixels alternate between indices 1 and 0.
    ASSERT_EQ(read_bytes(with(header(8, 1, 1), {0xAA}), 0), 0);
    EXPECT_EQ(port.pixels(), (std::vector<int32_t>{1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST_F(PcxTest, DropsPlanesThePortLacksAndKeepsRowsAligned) {
    // Six planes on a display of four (its technology code lets it through).
    const Bytes body = {0xC6, 0xFF, 0xC4, 0x00, 0xC2, 0xFF};
    MemoryPort port(8, 2);
    // Each row takes 6 bytes of the file. If only the port's 4 were consumed, the two 0xFF left
    // from the first row would start the second, whose pixels must all be 0.
    ASSERT_EQ(read_bytes(with(header(8, 2, 6), body), 0), 0);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(port.get(x, 0), 15);
        EXPECT_EQ(port.get(x, 1), 0) << "planes 4 and 5 dropped";
    }
}

TEST_F(PcxTest, WritesHeaderAndLinesWithPadBits) {
    start_display(kMcga2);
    MemoryPort port(13, 2);
    port.fill([](int x, int y) { return (x + y) % 2; });
    _palData palette[16] = {{0x1200, 0x3400, 0x5600}, {0xFF00, 0x0100, 0x0000}};
    // The colours must be set before pcx_write, which puts them into the header at byte 16. The
    // high byte of each channel is kept: 0x1200 becomes 0x12.
    palette_to_PCX(palette, 1);
    const std::string path = scratch_path("pad.pcx");
    ASSERT_EQ(pcx_write(path.c_str()), 0);
    const Bytes f = read_file(path);
    // 13 pixels of 1 bit need 2 bytes a row. All four bytes are below 0xC0 and differ from their
    // neighbours, so each is written as itself.
    ASSERT_EQ(f.size(), 128u + 2 + 2);
    EXPECT_EQ(f[0], 10);
    EXPECT_EQ(f[1], 5);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 1);
    EXPECT_EQ(le16(f, 8), 12);
    EXPECT_EQ(le16(f, 10), 1);
    EXPECT_EQ(le16(f, 12), 640);
    EXPECT_EQ(le16(f, 14), 480);
    EXPECT_EQ(f[16], 0x12);
    EXPECT_EQ(f[19], 0xFF);
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(le16(f, 66), 2);
    // Row 0: 0101010101010 + three pad bits set.
    EXPECT_EQ(f[128], 0x55);
    EXPECT_EQ(f[129], 0x57);
    // Row 1 starts with a set pixel: 10101010, then 10101 and three pad bits set, which is 0xAF.
    EXPECT_EQ(f[130], 0xAA);
    EXPECT_EQ(f[131], 0xAF);
}

TEST_F(PcxTest, EightBitPixelsHaveNoPadAnOddLineLengthAndTheVgaPalette) {
    start_display(kVga256);
    MemoryPort port(5, 1);
    // Values from 0xC0 up would be read as run codes, so each pixel is written as a run of one,
    // 0xC1 and the value. The 5 pixels take 10 bytes.
    port.fill([](int x, int) { return 0xC0 + x; });
    const std::string path = scratch_path("eight.pcx");
    ASSERT_EQ(pcx_write(path.c_str()), 0);
    const Bytes f = read_file(path);
    EXPECT_EQ(f[3], 8);
    EXPECT_EQ(f[65], 1);
    EXPECT_EQ(le16(f, 66), 5);
    // The palette adds 769 bytes: the mark and 256 colours of 3 bytes.
    ASSERT_EQ(f.size(), 128u + 10 + 769);
    EXPECT_EQ(Bytes(f.begin() + 128, f.begin() + 138),
              (Bytes{0xC1, 0xC0, 0xC1, 0xC1, 0xC1, 0xC2, 0xC1, 0xC3, 0xC1, 0xC4}));
    EXPECT_EQ(f[138], 0x0C);
    EXPECT_EQ(Bytes(f.begin() + 139, f.begin() + 139 + 48), Bytes(f.begin() + 16, f.begin() + 64))
        << "the header's 16 colours lead the 256";
}

TEST_F(PcxTest, EightBitColoursComeFromTheBlockAndADamagedBlockIsRefused) {
    start_display(kVga256);
    MemoryPort port(4, 1);
    const Bytes picture = with(header(4, 1, 1, 8), {1, 2, 3, 4});
    Bytes block(1 + 768, 7);
    block[0] = kVgaPaletteMark;
    block[768] = 9;  // the last colour's blue
    _palData palette[16] = {};
    PcxVgaColors vga;
    ASSERT_EQ(read_bytes(with(picture, block), 0, palette, &vga), 0);
    EXPECT_TRUE(vga.found);
    EXPECT_EQ(vga.rgb[767], 9);
    // Red is 7 from the block, not the 197 that the header has for colour 1.
    EXPECT_EQ(palette[1].palRed, 7 << 8);
    Bytes unmarked = block;
    unmarked[0] = 0;
    const struct {
        Bytes after_pixels;
        const char* message;
    } damaged[] = {
        {{}, "%s has no 256-colour palette after its pixels"},
        {Bytes(block.begin(), block.end() - 1), "%s: the 256-colour palette is cut short"},
        {unmarked, "%s: the 256-colour palette has no 0x0C mark"},
    };
    // The first case starts with vga.found still true from the good read, so the reader has to
    // clear it when it refuses a block.
    for (const auto& c : damaged) {
        std::strcpy(msg, "");
        EXPECT_EQ(read_bytes(with(picture, c.after_pixels), 0, palette, &vga), kPcxNoColors) << c.message;
        EXPECT_FALSE(vga.found) << "left over from the file before";
        char expected[200];
        std::snprintf(expected, sizeof expected, c.message, scratch_path("case.pcx").c_str());
        EXPECT_STREQ(msg, expected);
    }
}

TEST_F(PcxTest, RoundTripsPixelsAndPalette) {
    for (int16_t mode : {kVga16, kVga256}) {
        start_display(mode);
        const int colors = mode == kVga16 ? 16 : 256;
        const auto palette = test_palette(16);
        const std::string path = scratch_path("round.pcx");
        std::vector<int32_t> written;
        {
            MemoryPort port(67, 9);
            // The width of 67 is no multiple of 8, so 1-bit rows end in 5 pad bits, and each index
            // covers up to two neighbouring pixels, which makes short runs. With 256 colours the
            // highest index is 33 + 56 = 89.
            port.fill([&](int x, int y) { return (x / 2 + y * 7) % colors; });
            // The pixels are copied out because this port is gone before the file is read into
            // another one.
            written = port.pixels();
            // The second argument is the bits of a whole pixel over all planes: 4 planes of 1 bit,
            // or 1 plane of 8.
            palette_to_PCX(palette.data(), mode == kVga16 ? 4 : 8);
            ASSERT_EQ(pcx_write(path.c_str()), 0);
        }
        MemoryPort back(67, 9);
        _palData read_palette[16] = {};
        ASSERT_EQ(pcx_read(path.c_str(), 0, read_palette), 0);
        EXPECT_EQ(back.pixels(), written) << colors << " colours";
        EXPECT_EQ(read_palette[9].palGreen, palette[9].palGreen);
    }
}

}  // namespace
