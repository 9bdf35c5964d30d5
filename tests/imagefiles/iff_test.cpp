// The ILBM reader and writer on memory ports: file layout, round trips on
// 16- and 256-colour displays, and the reader's refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "imagefiles/byterun1.h"
#include "imagefiles/iff.h"
#include "imagefiles/picture_port.h"
#include "toolkit/message.h"

namespace {

using namespace pictures_test;

// Builds ILBM files chunk by chunk.
struct Ilbm {
    // Everything after the form type, in call order: nothing is sorted or checked, so a test can
    // put CMAP before BMHD or leave a chunk out.
    Bytes chunks;
    // Set to another four letters before calling file() to get a PBM form or one the reader must
    // refuse.
    std::string type = "ILBM";

    // The length field is written as given while the pad byte follows the real data size. A test
    // can thus state a false length, such as 2 for 4 bytes of data, and still have the next chunk
    // start on an even offset.
    Ilbm& chunk(const char* id, const Bytes& data, uint32_t length_field) {
        chunks.insert(chunks.end(), id, id + 4);
        for (int s = 24; s >= 0; s -= 8) chunks.push_back(uint8_t(length_field >> s));
        chunks.insert(chunks.end(), data.begin(), data.end());
        if (data.size() % 2) chunks.push_back(0);
        return *this;
    }
    Ilbm& chunk(const char* id, const Bytes& data) { return chunk(id, data, uint32_t(data.size())); }
    // Fills the 20 header bytes big-endian: the position is 0,0, masking is 0, and the last four
    // bytes give a page of 640 (2, 128) by 480 (1, 224).
    Ilbm& bmhd(int w, int h, int planes, int compression) {
        return chunk("BMHD", {uint8_t(w >> 8), uint8_t(w), uint8_t(h >> 8), uint8_t(h), 0, 0, 0, 0,
                              uint8_t(planes), 0, uint8_t(compression), 0, 0, 0, 1, 1, 2, 128, 1, 224});
    }
    // The bytes count up from 1, so colour i has red 3i+1, green 3i+2 and blue 3i+3, and a test
    // can work out any entry from its place. Past 255 they wrap.
    Ilbm& cmap(int colors) {
        Bytes rgb;
        for (int i = 0; i < colors * 3; ++i) rgb.push_back(uint8_t(i + 1));
        return chunk("CMAP", rgb);
    }
    Bytes file() const {
        Bytes f = {'F', 'O', 'R', 'M'};
        // The FORM length counts the four letters of the type as well as the chunks, but not the 8
        // bytes of "FORM" and the length itself.
        const uint32_t length = uint32_t(chunks.size() + 4);
        for (int s = 24; s >= 0; s -= 8) f.push_back(uint8_t(length >> s));
        f.insert(f.end(), type.begin(), type.end());
        f.insert(f.end(), chunks.begin(), chunks.end());
        return f;
    }
};

// An uncompressed body of rows of planes, each plane row given as bytes.
Bytes plain_body(int rows, const std::vector<Bytes>& plane_rows) {
    // The same plane rows are repeated for each picture row, interleaved as ILBM wants them: all
    // planes of row 0, then all planes of row 1.
    Bytes body;
    for (int r = 0; r < rows; ++r)
        for (const Bytes& p : plane_rows) body.insert(body.end(), p.begin(), p.end());
    return body;
}

// Returns the reader's status, 0 when read and 1 when refused. The scratch file has the same name
// on each call, which lets a caller predict the name in an error message.
uint8_t read_bytes(const Bytes& file, int16_t palette_only, _palData* palette = nullptr) {
    const std::string path = scratch_path("case.lbm");
    write_file(path, file);
    return iff_read(path.c_str(), palette_only, palette);
}

// Each test begins on a 16-colour display; one that needs 256 colours starts that display itself
// before making the port it draws in or reads into.
class IffTest : public ::testing::Test {
protected:
    void SetUp() override { start_display(kVga16); }
};

TEST_F(IffTest, WritesTheFormBmhdCmapAndBodyOfTheCurrentPort) {
    MemoryPort port(37, 5);
    port.fill([](int x, int y) { return (x * 3 + y) % 16; });
    const auto palette = test_palette(16);
    // Clears the colour map a previous read may have left, since iff_write takes its colours from
    // IFF_info and the check for zero beyond colour 16 depends on it.
    IFF_info = {};
    palette_to_IFF(palette.data(), 4);
    const std::string path = scratch_path("layout.lbm");
    ASSERT_EQ(iff_write(path.c_str(), 3, 4), 0);

    const Bytes f = read_file(path);
    // The fixed part is 12 bytes of form header, 28 of BMHD, 104 of CMAP and 8 of BODY header, so
    // the packed data starts at 152.
    ASSERT_GE(f.size(), 156u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "FORM");
    EXPECT_EQ(be32(f, 4), f.size() - 8);
    EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 16), "ILBMBMHD");
    EXPECT_EQ(be32(f, 16), 20u);
    EXPECT_EQ(be16(f, 20), 37);  // w
    EXPECT_EQ(be16(f, 22), 5);   // h
    EXPECT_EQ(be16(f, 24), 3);   // x
    EXPECT_EQ(be16(f, 26), 4);   // y
    EXPECT_EQ(f[28], 4);         // planes
    EXPECT_EQ(f[29], 0);         // masking
    EXPECT_EQ(f[30], 1);         // ByteRun1
    EXPECT_EQ(be16(f, 36), 640); // page
    EXPECT_EQ(be16(f, 38), 480);
    EXPECT_EQ(std::string(f.begin() + 40, f.begin() + 44), "CMAP");
    EXPECT_EQ(be32(f, 44), 96u);
    EXPECT_EQ(f[48 + 3 * 5], uint8_t(palette[5].palRed >> 8));
    EXPECT_EQ(f[48 + 3 * 5 + 1], uint8_t(palette[5].palGreen >> 8));
    EXPECT_EQ(f[48 + 3 * 16], 0);  // colours beyond 16 from no file read
    EXPECT_EQ(std::string(f.begin() + 144, f.begin() + 148), "BODY");
    EXPECT_EQ(be32(f, 4), 144 + be32(f, 148));

    // Each plane row of RB = 6 bytes unpacks to the pixels' bits.
    Bytes plane(6);
    // The output holds just 6 bytes, so unpacking ends after plane 0 of row 0 although the input
    // runs to the end of the file. 37 pixels round up to three 16-bit words, hence 6 bytes.
    const UnpackProgress p = byterun1_unpack({f.data() + 152, f.size() - 152}, plane);
    ASSERT_EQ(p.status, UnpackStatus::Done);
    for (int x = 0; x < 37; ++x)
        EXPECT_EQ((plane[size_t(x / 8)] >> (7 - x % 8)) & 1, ((x * 3) % 16) & 1) << x;
    // Byte 4 holds pixels 32 to 36 in its upper five bits; the lower three belong to no pixel.
    EXPECT_EQ(plane[4] & 0x07, 0) << "bits past the right edge are zero";
}

TEST_F(IffTest, PadsAnOddBodyAndCountsThePad) {
    MemoryPort port(1, 1);
    port.set(0, 0, 1);  // plane 0 packs as a 3-byte literal, planes 1-3 as 2-byte runs
    const std::string path = scratch_path("odd.lbm");
    ASSERT_EQ(iff_write(path.c_str(), 0, 0), 0);
    const Bytes f = read_file(path);
    // 3 + 3 * 2 = 9 packed bytes become 10 with the pad, and the BODY length includes it. The form
    // length is then 144 + 10 and the file 152 + 10 bytes.
    EXPECT_EQ(be32(f, 148), 10u);
    EXPECT_EQ(be32(f, 4), 154u);
    EXPECT_EQ(f.size(), 162u);
    EXPECT_EQ(f.back(), 0);
}

TEST_F(IffTest, RoundTripsSixteenColoursAndTheColourMap) {
    const auto palette = test_palette(16);
    const std::string path = scratch_path("round16.lbm");
    std::vector<int32_t> written;
    {
        // The inner scope ends this port before the one that receives the picture is made;
        // iff_write and iff_read are given no port and work on the current one.
        MemoryPort port(45, 7);
        port.fill([](int x, int y) { return (x / 3 + y * 5) % 16; });
        written = port.pixels();
        palette_to_IFF(palette.data(), 4);
        ASSERT_EQ(iff_write(path.c_str(), 0, 0), 0);
    }
    // A palette-only read fills in the header too, which is how a caller can learn the size before
    // making a port.
    ASSERT_EQ(iff_read(path.c_str(), 1, nullptr), 0);
    EXPECT_EQ(IFF_info.bmhd.w, 45);
    EXPECT_EQ(IFF_info.bmhd.h, 7);
    MemoryPort back(45, 7);
    _palData read_palette[16] = {};
    ASSERT_EQ(iff_read(path.c_str(), 0, read_palette), 0);
    EXPECT_EQ(back.pixels(), written);
    for (int i = 0; i < 16; ++i) {
        // Exact equality holds only for channels whose low byte is zero: the file keeps 8 bits a
        // channel and the reader gives them back shifted up by 8.
        EXPECT_EQ(read_palette[i].palRed, palette[size_t(i)].palRed) << i;
        EXPECT_EQ(read_palette[i].palBlue, palette[size_t(i)].palBlue) << i;
    }
}

TEST_F(IffTest, EightBitDisplayWritesEightPlanesAndReadsThemBack) {
    start_display(kVga256);
    const std::string path = scratch_path("round256.lbm");
    std::vector<int32_t> written;
    {
        MemoryPort port(19, 14);
        // 19 * 14 is 266 pixels, so the running count passes through all 256 indices and wraps,
        // and no bit plane goes untested.
        port.fill([](int x, int y) { return (x + y * 19) % 256; });
        written = port.pixels();
        ASSERT_EQ(iff_write(path.c_str(), 0, 0), 0);
    }
    const Bytes f = read_file(path);
    EXPECT_EQ(f[28], 8) << "one plane per bit";
    EXPECT_EQ(be32(f, 44), 768u) << "a colour for every index";
    MemoryPort back(19, 14);
    ASSERT_EQ(iff_read(path.c_str(), 0, nullptr), 0);
    EXPECT_EQ(back.pixels(), written);
}

TEST_F(IffTest, FourPlaneFileGivesColourIndicesOnAnEightBitDisplay) {
    const std::string path = scratch_path("planes4.lbm");
    {
        MemoryPort port(20, 3);
        port.fill([](int x, int) { return x % 16; });
        ASSERT_EQ(iff_write(path.c_str(), 0, 0), 0);
    }
    // The file was written with four planes; on this display the indices must still come out as 0
    // to 15, with nothing in the upper four bits.
    start_display(kVga256);
    MemoryPort back(20, 3);
    ASSERT_EQ(iff_read(path.c_str(), 0, nullptr), 0);
    for (int x = 0; x < 20; ++x) EXPECT_EQ(back.get(x, 2), x % 16) << x;
}

TEST_F(IffTest, DecodesOnlyThePortsRowsAndPlanes) {
    // Six planes, 3 rows, against a 4-plane port of 2 rows: the first 8
    // pixels have all six bits set (index 63) and keep the low four.
    Bytes p_all = {0xFF, 0x00};
    Ilbm ilbm;
    ilbm.bmhd(8, 3, 6, 0).cmap(16).chunk("BODY", plain_body(3, std::vector<Bytes>(6, p_all)));
    // The port is one row shorter than the file, so the third row has nowhere to go. The index
    // kept is 63 & 15 = 15.
    MemoryPort port(8, 2);
    ASSERT_EQ(read_bytes(ilbm.file(), 0), 0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(port.get(x, 1), 15) << "planes 4 and 5 dropped";
}

TEST_F(IffTest, ColourMapsOfFortyEightAndSevenHundredSixtyEightBytes) {
    _palData palette[16];
    ASSERT_EQ(read_bytes(Ilbm().bmhd(2, 1, 1, 0).cmap(16).file(), 1, palette), 0);
    // 16 colours fill bytes 0 to 47, and byte 48 shows that the rest of the map is zero after a
    // short CMAP.
    EXPECT_EQ(IFF_info.colormap[47], 48);
    EXPECT_EQ(IFF_info.colormap[48], 0);
    EXPECT_EQ(palette[15].palBlue, 48 << 8);

    // 300 colours are 900 bytes, of which 768 fit the map. Byte 700 was written as 701, which
    // wraps to 189.
    ASSERT_EQ(read_bytes(Ilbm().bmhd(2, 1, 1, 0).cmap(300).chunk("TINY", {1}).file(), 1), 0);
    EXPECT_EQ(IFF_info.colormap[95], 96);
    EXPECT_EQ(IFF_info.colormap[700], uint8_t(701)) << "256 colours kept, the rest skipped";
}

TEST_F(IffTest, ReaderRefusalsSayWhichRuleFailed) {
    const Bytes row = {0x80, 0x00};
    struct Case {
        const char* name;
        Bytes file;
        const char* message;  // %s is the file name; null: read
    };
    Ilbm pbm;
    pbm.type = "PBM ";
    // Two pixels make a plane row of RB = 2 bytes, so a two-row, one-plane body needs 4 unpacked
    // bytes. The short-length cases have enough bytes in the file but not within the chunk's
    // stated length, which is what counts. In the last two cases the code -2 repeats a byte 3
    // times, one more than RB, and is accepted; -3 gives 4 bytes and is refused.
    const Case cases[] = {
        {"CMAP before BMHD", Ilbm().cmap(2).bmhd(2, 1, 1, 0).chunk("BODY", row).file(), "%s has no BMHD before its CMAP"},
        {"BODY before BMHD", Ilbm().chunk("BODY", row).bmhd(2, 1, 1, 0).cmap(2).file(), "%s has no BMHD before its BODY"},
        {"no CMAP", Ilbm().bmhd(2, 1, 1, 0).chunk("BODY", row).file(), "%s has no CMAP before its BODY"},
        {"no BODY", Ilbm().bmhd(2, 1, 1, 0).cmap(2).file(), "%s ends before its BODY"},
        {"compression 2", Ilbm().bmhd(2, 1, 1, 2).cmap(2).chunk("BODY", row).file(), "%s is compressed in a way that cannot be read"},
        {"not a FORM", [] { Bytes f = Ilbm().bmhd(2, 1, 1, 0).file(); f[0] = 'X'; return f; }(), "%s isn't IFF"},
        {"other form type", [] { Ilbm i; i.type = "8SVX"; return i.bmhd(2, 1, 1, 0).file(); }(), "%s isn't IFF"},
        {"empty picture", Ilbm().bmhd(0, 1, 1, 0).cmap(2).chunk("BODY", row).file(), "%s has a BMHD of no pixels"},
        {"no planes", Ilbm().bmhd(2, 1, 0, 0).cmap(2).chunk("BODY", row).file(), "%s has a BMHD of 0 planes"},
        {"BMHD cut short", Ilbm().chunk("BMHD", {0, 2, 0, 1}).cmap(2).chunk("BODY", row).file(), "%s: a chunk ends early"},
        {"body cut short", Ilbm().bmhd(2, 2, 1, 0).cmap(2).chunk("BODY", row).file(), "%s: the picture data ends early"},
        // A body whose rows run on into what follows it in the file.
        {"plain body short of its rows", Ilbm().bmhd(2, 2, 1, 0).cmap(2).chunk("BODY", row).chunk("ANNO", {1, 2}).file(), "%s: the picture data ends early"},
        {"body length short of its bytes", Ilbm().bmhd(2, 2, 1, 0).cmap(2).chunk("BODY", {0x80, 0, 0x40, 0}, 2).file(), "%s: the picture data ends early"},
        {"packed body length short of its codes", Ilbm().bmhd(2, 2, 1, 1).cmap(2).chunk("BODY", {1, 0x80, 0, 1, 0x40, 0}, 3).file(), "%s: the picture data ends early"},
        {"packed body of two rows", Ilbm().bmhd(2, 2, 1, 1).cmap(2).chunk("BODY", {1, 0x80, 0, uint8_t(-1), 0}).file(), nullptr},
        {"odd chunk skipped as even", Ilbm().bmhd(2, 1, 1, 0).chunk("ANNO", {1, 2, 3, 4, 5}).cmap(2).chunk("BODY", row).file(), nullptr},
        {"PBM form", pbm.bmhd(2, 1, 8, 0).cmap(2).chunk("BODY", {1, 0}).file(), nullptr},
        {"plane row unpacks to RB + 1", Ilbm().bmhd(2, 1, 1, 1).cmap(2).chunk("BODY", {uint8_t(-2), 0x80}).file(), nullptr},
        {"plane row unpacks to RB + 2", Ilbm().bmhd(2, 1, 1, 1).cmap(2).chunk("BODY", {uint8_t(-3), 0x80}).file(), "%s: the picture data is corrupt"},
    };
    // Must be the name read_bytes uses, because the expected messages are built from it.
    const std::string path = scratch_path("case.lbm");
    for (const Case& c : cases) {
        MemoryPort port(4, 2);
        // Emptied so that the message of the case before cannot pass for this one's.
        std::strcpy(msg, "");
        EXPECT_EQ(read_bytes(c.file, 0), c.message ? 1 : 0) << c.name;
        if (!c.message) continue;
        char expected[200];
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_STREQ(msg, expected) << c.name;
    }
}

// Masking 1: each row's planes are followed by a mask plane, read past.
TEST_F(IffTest, AMaskPlaneIsReadPastAndIgnored) {
    // Two rows of 8 pixels, 2 planes: row 0 index 1 on the left half, row 1
    // index 2 on the right; each mask plane all set.
    const Bytes body = {0xF0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0x0F, 0, 0xFF, 0xFF};
    // A row takes 2 planes and a mask of 2 bytes each, 6 in all. Were the mask not passed over,
    // row 1 would start at its 0xFF bytes and come out as index 1 throughout.
    Ilbm ilbm;
    ilbm.bmhd(8, 2, 2, 0).cmap(4).chunk("BODY", body);
    Bytes file = ilbm.file();
    // The BMHD data begins at byte 20 of the file and masking is its byte 9; bmhd() always writes
    // 0 there.
    file[20 + 9] = 1;  // masking
    MemoryPort port(8, 2);
    ASSERT_EQ(read_bytes(file, 0), 0) << msg;
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(port.get(x, 0), x < 4 ? 1 : 0) << x;
        EXPECT_EQ(port.get(x, 1), x < 4 ? 0 : 2) << x;
    }
}

TEST_F(IffTest, PaletteOnlyStopsAtTheColourMap) {
    const Bytes damaged = {5, 1};  // a literal of 6 bytes cut short
    MemoryPort port(4, 1);
    port.set(0, 0, 9);
    _palData palette[16] = {};
    // Succeeds although the BODY is damaged, because reading ends before it. Colour 1 starts at
    // map byte 3, whose value is 4.
    ASSERT_EQ(read_bytes(Ilbm().bmhd(4, 1, 4, 1).cmap(16).chunk("BODY", damaged).file(), 1, palette), 0);
    EXPECT_EQ(palette[1].palRed, 4 << 8);
    EXPECT_EQ(port.get(0, 0), 9) << "nothing drawn";
    // The same file read in full fails, which proves that the damage is real and that the success
    // above came from stopping early.
    EXPECT_EQ(read_bytes(Ilbm().bmhd(4, 1, 4, 1).cmap(16).chunk("BODY", damaged).file(), 0), 1);
}

TEST_F(IffTest, MissingFileCannotBeOpened) {
    EXPECT_EQ(iff_read("/nonexistent/x.lbm", 0, nullptr), 1);
    EXPECT_STREQ(msg, "Can't open /nonexistent/x.lbm");
}

TEST_F(IffTest, PbmRowsAreColourIndices) {
    Ilbm pbm;
    pbm.type = "PBM ";
    MemoryPort port(3, 1);
    // A PBM row has one byte a pixel instead of planes; the fourth byte only fills the 3-pixel row
    // to an even length and must not be drawn.
    ASSERT_EQ(read_bytes(pbm.bmhd(3, 1, 8, 0).cmap(16).chunk("BODY", {7, 12, 3, 0}).file(), 0), 0);
    EXPECT_EQ(port.pixels(), (std::vector<int32_t>{7, 12, 3}));
}

}  // namespace
