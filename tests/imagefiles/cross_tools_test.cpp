// Our pictures against tools nobody here wrote: files our writers make are
// read by netpbm and ImageMagick with exactly our pixels and palette, and
// their files load through tessivar-pic with exactly theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

#include "imagefiles/cut.h"
#include "imagefiles/iff.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/picture_port.h"
#include "support/ppm_reader.h"

namespace {

using namespace pictures_test;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-pic";

// Gives the command's exit code, or -1 when a signal ended it or the shell could not be started. A
// tool that is not installed gives the shell's 127, so callers that want 0 fail instead of
// skipping. The redirection is added at the end, so a caller may still send standard output to a
// file within the command.
int run(const std::string& command) {
    const int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Three bytes a pixel, rows from the top with no padding between them, so two images can be
// compared as plain byte strings.
struct RgbImage {
    int width = 0, height = 0;
    Bytes rgb;
};

// A file that does not parse is only an EXPECT failure here: the caller still gets an image back
// and goes on to its own comparison. The view points into f, which outlives the parse.
RgbImage read_ppm(const std::string& path) {
    const Bytes f = read_file(path);
    support::RgbImage ppm;
    EXPECT_TRUE(support::ParsePpm(std::string_view(reinterpret_cast<const char*>(f.data()), f.size()), ppm))
        << path;
    return {ppm.width, ppm.height, ppm.pixels};
}

// Binary PPM: the text header ends in exactly one newline and the raw bytes follow at once. A 41 x
// 7 picture has "41 7" in its header and 41 * 7 * 3 = 861 bytes after it.
void write_ppm(const std::string& path, const RgbImage& image) {
    std::string head = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    Bytes f(head.begin(), head.end());
    f.insert(f.end(), image.rgb.begin(), image.rgb.end());
    write_file(path, f);
}

// One display mode under test. The option also becomes part of the scratch file names, so two
// entries with the same option would write over each other's files.
struct Mode {
    const char* name;
    int16_t code;
    const char* option;
    int colors;
    int width, height;  // odd widths: not a multiple of 8 or 16
};

const Mode kModes[] = {
    {"16 colours, 4 planes", kVga16, "-e:7", 16, 37, 11},
    {"2 colours", kMcga2, "-e:5", 2, 13, 5},
    {"4 colours, 2 bits", kCga4, "-c:2", 4, 23, 6},
    {"256 colours, 8 bits", kVga256, "-e:8", 256, 29, 19},
};

// The index drawn at a pixel, always below m.colors: with 16 colours (3, 2) gives 21 + 26 + 6 =
// 53, so 5. One step to the right adds 7 + y, so with 16 colours row 9 is a single index
// throughout (5) while other rows keep changing. Run-length packing thus meets long runs as well
// as none.
int index_at(const Mode& m, int x, int y) { return (x * 7 + y * 13 + x * y) % m.colors; }

// What a correct reader should show for the mode's picture. The palette holds 16-bit components,
// of which the high byte is the 8-bit value, and it needs at least m.colors entries.
RgbImage expected_image(const Mode& m, const std::vector<_palData>& palette) {
    RgbImage image{m.width, m.height, {}};
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const _palData& c = palette[size_t(index_at(m, x, y))];
            image.rgb.insert(image.rgb.end(), {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)});
        }
    return image;
}

// Writes the mode's test picture with each of our writers.
void write_ours(const Mode& m, const std::vector<_palData>& palette, const std::string& stem) {
    // A failed ASSERT below leaves only this function, not the test that called it.
    start_display(m.code);
    MemoryPort port(m.width, m.height);
    port.fill([&](int x, int y) { return index_at(m, x, y); });
    // Bits per pixel in all, whether the bitmap spreads them over planes or packs them in one:
    // four planes of 1 bit make 4, one plane of 8 bits makes 8.
    const int16_t depth = int16_t(port.bitmap()->pixBits * port.bitmap()->pixPlanes);
    palette_to_IFF(palette.data(), depth);
    // iff_write is given no palette, so the colours have to be in IFF_info before the call. The
    // PCX writer below is fed in the same way, through PCXVgaPalette.
    palette_to_rgb(palette.data(), kIffColorMapColors, IFF_info.colormap);
    ASSERT_EQ(iff_write((stem + ".lbm").c_str(), 0, 0), 0);
    palette_to_PCX(palette.data(), depth);
    palette_to_rgb(palette.data(), kPcxVgaColors, PCXVgaPalette);
    ASSERT_EQ(pcx_write((stem + ".pcx").c_str()), 0);
    std::FILE* f = std::fopen((stem + ".cut").c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(WriteBitmapToCUT(int16_t(m.width), int16_t(m.height), port.bitmap(), f), 0);
    // Closing flushes what stdio still buffers; another program reads the file next and would
    // otherwise find it incomplete.
    std::fclose(f);
}

// The sizes are compared apart from the bytes, since 2 x 6 and 3 x 4 pictures have equally many.
// The pixels go through EXPECT_TRUE so that a failure prints one line and not two long byte
// vectors.
void expect_same(const RgbImage& got, const RgbImage& want, const std::string& what) {
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    EXPECT_TRUE(got.rgb == want.rgb) << what << ": pixels differ";
}

// Pixels of `size` bytes each that are one colour per index, a different
// one for each.
bool follows_indices(const Bytes& pixels, size_t size, const std::vector<int>& indices) {
    // Besides rejecting a wrong pixel count, this keeps the iterators in the loop within the
    // pixels.
    if (pixels.size() != indices.size() * size) return false;
    std::map<int, Bytes> colour_of;
    std::set<Bytes> colours;
    for (size_t i = 0; i < indices.size(); ++i) {
        const Bytes colour(pixels.begin() + long(i * size), pixels.begin() + long((i + 1) * size));
        // emplace leaves an entry that exists alone, so the first pixel of an index fixes its
        // colour. For indices 0 1 0, the grey bytes 0 255 0 pass; 0 255 255 fail at the third
        // pixel, where index 0 changes colour; 0 0 0 fail at the second, where index 1 takes the
        // colour of index 0.
        const auto [it, added] = colour_of.emplace(indices[i], colour);
        if (!added && it->second != colour) return false;
        if (added && !colours.insert(colour).second) return false;
    }
    return true;
}

// Each mode's picture is written once by our three writers and then read back by the outside
// tools. A tool that fails ends the whole test, while differing pixels are noted and the remaining
// checks still run.
TEST(CrossTools, NetpbmAndImageMagickReadOurFiles) {
    for (const Mode& m : kModes) {
        const auto palette = test_palette(m.colors);
        // Paths go into shell commands unquoted, so the scratch path must hold no spaces or other
        // characters the shell treats specially.
        const std::string stem = scratch_path(std::string("ours-") + m.option);
        write_ours(m, palette, stem);
        const RgbImage want = expected_image(m, palette);

        ASSERT_EQ(run("ilbmtoppm " + stem + ".lbm >" + stem + ".ilbm.ppm"), 0) << m.name;
        expect_same(read_ppm(stem + ".ilbm.ppm"), want, std::string("ilbmtoppm, ") + m.name);
        ASSERT_EQ(run("pcxtoppm " + stem + ".pcx >" + stem + ".pcx.ppm"), 0) << m.name;
        expect_same(read_ppm(stem + ".pcx.ppm"), want, std::string("pcxtoppm, ") + m.name);

        // The same row-by-row order as the raw pixels ImageMagick writes, so that element i of
        // both is the same pixel.
        std::vector<int> indices;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) indices.push_back(index_at(m, x, y));

        // ImageMagick shows two-colour pictures in black and white, whatever
        // their palette: there the pixels must still follow the indices.
        ASSERT_EQ(run("convert " + stem + ".pcx -depth 8 rgb:" + stem + ".im.rgb"), 0) << m.name;
        // Raw output has no header: just the samples, three bytes a pixel here and one for the
        // grey output below. The picture's size is therefore checked only through the number of
        // bytes.
        const Bytes im_rgb = read_file(stem + ".im.rgb");
        if (m.colors > 2)
            EXPECT_TRUE(im_rgb == want.rgb) << "ImageMagick PCX, " << m.name;
        else
            EXPECT_TRUE(follows_indices(im_rgb, 3, indices)) << "ImageMagick PCX, " << m.name;

        // Without a palette file ImageMagick shows a CUT's indices as grey levels.
        ASSERT_EQ(run("convert " + stem + ".cut -depth 8 gray:" + stem + ".im.gray"), 0) << m.name;
        const Bytes grey = read_file(stem + ".im.gray");
        if (m.colors > 2)
            EXPECT_TRUE(grey == Bytes(indices.begin(), indices.end())) << "ImageMagick CUT, " << m.name;
        else
            EXPECT_TRUE(follows_indices(grey, 1, indices)) << "ImageMagick CUT, " << m.name;
    }
}

// A picture of n distinct colours, as netpbm and ImageMagick take it in.
RgbImage source_picture(int colors, int width, int height) {
    // expected_image uses only the colour count and the size, so the fields for the display and
    // the name stay empty.
    const Mode m = {"", 0, "", colors, width, height};
    return expected_image(m, test_palette(colors));
}

// Each source picture goes through an outside converter, then through tessivar-pic, and must come
// back unchanged. That can be asked because no case has more colours than its display shows, such
// as 200 on the 256-colour one.
TEST(CrossTools, TheirFilesLoadIntoOurPorts) {
    struct Case {
        const char* name;
        int colors;
        // Used as a printf format, so it must contain exactly one %s and no other percent sign.
        const char* convert;  // %s: the source PPM; writes to stdout
        const char* ext;
        const char* display;
    };
    const Case cases[] = {
        {"ppmtoilbm, 16 colours", 16, "ppmtoilbm %s", "lbm", "-e:7"},
        {"ppmtoilbm -nocompress, 16 colours", 16, "ppmtoilbm -nocompress %s", "lbm", "-e:7"},
        {"ppmtoilbm, 2 colours", 2, "ppmtoilbm %s", "lbm", "-e:5"},
        {"ppmtoilbm, 200 colours on 8 planes", 200, "ppmtoilbm -maxplanes 8 %s", "lbm", "-e:8"},
        {"ppmtoilbm -nocompress, 200 colours", 200, "ppmtoilbm -maxplanes 8 -nocompress %s", "lbm", "-e:8"},
        {"ppmtoilbm, 16 colours on 8 bits", 16, "ppmtoilbm %s", "lbm", "-e:8"},
        {"ppmtopcx with planes, 16 colours", 16, "ppmtopcx %s", "pcx", "-e:7"},
        {"ppmtopcx, 2 colours", 2, "ppmtopcx %s", "pcx", "-e:5"},
        {"ppmtopcx -packed, 2 colours", 2, "ppmtopcx -packed %s", "pcx", "-e:5"},
        {"ppmtopcx -packed, 2 colours on 16", 2, "ppmtopcx -packed %s", "pcx", "-e:7"},
        {"ppmtopcx -packed, 4 colours in 2 bits", 4, "ppmtopcx -packed %s", "pcx", "-c:2"},
        {"ppmtopcx -packed, 4 colours in 2 bits on 16", 4, "ppmtopcx -packed %s", "pcx", "-e:7"},
        {"ppmtopcx -packed, 4 colours in 2 bits on 256", 4, "ppmtopcx -packed %s", "pcx", "-e:8"},
        {"ppmtopcx -packed, 16 colours in 4 bits on 16", 16, "ppmtopcx -packed %s", "pcx", "-e:7"},
        {"ppmtopcx -packed, 16 colours in 4 bits on 256", 16, "ppmtopcx -packed %s", "pcx", "-e:8"},
        {"ppmtopcx, 2 colours in 1 bit on 256", 2, "ppmtopcx %s", "pcx", "-e:8"},
        {"ppmtopcx with planes, 16 colours on 256", 16, "ppmtopcx %s", "pcx", "-e:8"},
        {"ppmtoilbm, 4 colours on 2 bits", 4, "ppmtoilbm %s", "lbm", "-c:2"},
        {"ppmtopcx, 200 colours", 200, "ppmtopcx %s", "pcx", "-e:8"},
        {"ImageMagick PCX, 16 colours", 16, "convert %s -type palette pcx:-", "pcx", "-e:8"},
        {"ImageMagick PCX, 200 colours", 200, "convert %s -type palette pcx:-", "pcx", "-e:8"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbered, because several cases share an extension and a display and the case names
        // contain spaces.
        const std::string stem = scratch_path("theirs-" + std::to_string(n++));
        // 41 pixels do not fill whole bytes or words: at one bit each they need 6 bytes in a row
        // padded to 16 bits, so a reader that miscounts the padding shifts the later rows.
        const RgbImage source = source_picture(c.colors, 41, 7);
        write_ppm(stem + ".ppm", source);
        char command[300];
        // The buffer takes 299 characters and anything longer is cut off, which limits how long
        // the scratch path may be.
        std::snprintf(command, sizeof command, c.convert, (stem + ".ppm").c_str());
        const std::string file = stem + "." + c.ext;
        ASSERT_EQ(run(std::string(command) + " >" + file), 0) << c.name;
        ASSERT_EQ(run(kTool + " " + c.display + " " + file + " " + stem + ".ours.ppm"), 0) << c.name;
        expect_same(read_ppm(stem + ".ours.ppm"), source, c.name);
    }
}

// What tessivar-pic says on standard error when it refuses a file.
std::string refusal(const std::string& option, const std::string& in) {
    const std::string text = in + ".txt";
    // Calls the shell directly because run() throws standard error away, and that is the text
    // wanted here. The exit code sits above the low eight bits of the status, hence the shift; a
    // program killed by a signal does not come out as 1.
    EXPECT_EQ(std::system((kTool + " " + option + " " + in + " " + in + ".out.ppm 2>" + text).c_str()) >> 8, 1);
    const Bytes said = read_file(text);
    return std::string(said.begin(), said.end());
}

// netpbm's 8-bit picture whose 256 colours after the pixels are missing,
// cut or without their mark is refused with the damage, on the display
// that reads it into the port and on the one that reduces it alike.
TEST(CrossTools, EightBitPcxWithADamagedColourBlockIsRefused) {
    const std::string stem = scratch_path("eight");
    // 30 colours are too many for 16, which makes ppmtopcx write 8 bits a pixel with the colour
    // block at the end.
    write_ppm(stem + ".ppm", source_picture(30, 7, 40));
    ASSERT_EQ(run("ppmtopcx " + stem + ".ppm >" + stem + ".pcx"), 0);
    const Bytes whole = read_file(stem + ".pcx");
    // The block is one mark byte and 256 colours of three bytes, 769 in all, so pixels_end is the
    // position of the mark.
    const size_t block = 1 + 768, pixels_end = whole.size() - block;
    // These two checks confirm that netpbm wrote the expected layout; otherwise the damage below
    // would hit other bytes than the cases name.
    ASSERT_EQ(whole[3], 8);
    ASSERT_EQ(whole[pixels_end], kVgaPaletteMark);
    Bytes unmarked = whole;
    unmarked[pixels_end] = 0;
    const struct {
        const char* name;
        Bytes bytes;
        const char* damage;
    } cases[] = {
        {"missing", Bytes(whole.begin(), whole.begin() + long(pixels_end)), " has no 256-colour palette after its pixels"},
        {"cut", Bytes(whole.begin(), whole.end() - 100), ": the 256-colour palette is cut short"},
        {"unmarked", unmarked, ": the 256-colour palette has no 0x0C mark"},
    };
    // The expected message contains the path and is compared whole, so any additional output on
    // standard error fails the case too.
    for (const auto& c : cases) {
        const std::string path = stem + "-" + c.name + ".pcx";
        write_file(path, c.bytes);
        for (const char* display : {"-e:7", "-e:8"})
            EXPECT_EQ(refusal(display, path), "tessivar-pic: " + path + c.damage + "\n") << c.name << " on " << display;
    }
}

// netpbm's 8-bit and 24-bit pictures of 200 colours through tessivar-pic on
// the 16-colour display: 16 colours, about as near the picture as
// ImageMagick's own reduction of it.
TEST(CrossTools, TheirDeeperFilesAreReducedToSixteenColours) {
    const std::string stem = scratch_path("deeper");
    const RgbImage source = source_picture(200, 41, 7);
    write_ppm(stem + ".ppm", source);
    // In ImageMagick +dither turns dithering off, so the yardstick is a plain choice of 16
    // colours.
    ASSERT_EQ(run("convert " + stem + ".ppm +dither -colors 16 " + stem + ".im.ppm"), 0);
    // One yardstick serves all three cases, since they start from the same source picture.
    const double theirs = rms_error(read_ppm(stem + ".im.ppm").rgb, source.rgb);
    const struct {
        const char* convert;
        const char* ext;
    } cases[] = {{"ppmtopcx", "pcx"}, {"ppmtopcx -24bit", "pcx"}, {"ppmtoilbm -maxplanes 8", "lbm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.convert);
        const std::string file = stem + "." + c.ext;
        ASSERT_EQ(run(std::string(c.convert) + " " + stem + ".ppm >" + file), 0);
        ASSERT_EQ(run(kTool + " -e:7 " + file + " " + stem + ".ours.ppm"), 0);
        const RgbImage ours = read_ppm(stem + ".ours.ppm");
        std::set<Bytes> colours;
        // Collects the distinct colours, three bytes at a time; the bound i + 2 keeps an
        // incomplete last pixel from being read.
        for (size_t i = 0; i + 2 < ours.rgb.size(); i += 3) colours.insert(Bytes(&ours.rgb[i], &ours.rgb[i] + 3));
        EXPECT_LE(colours.size(), 16u);
        // Allows five per cent more error than ImageMagick: if its error were 10, ours could be up
        // to 10.5.
        EXPECT_LE(rms_error(ours.rgb, source.rgb), theirs * 1.05) << "ImageMagick: " << theirs;
    }
}

// An ILBM file of chunks, as (id, data) pairs.
Bytes ilbm_of(const std::vector<std::pair<std::string, Bytes>>& chunks) {
    // The four zeros hold the place of the FORM length, which is known only once all chunks are
    // in. Each id must be four characters long, as nothing pads it.
    Bytes f = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'I', 'L', 'B', 'M'};
    for (const auto& [id, data] : chunks) {
        f.insert(f.end(), id.begin(), id.end());
        // Lengths are big-endian: 20 becomes 0 0 0 20.
        for (int s = 24; s >= 0; s -= 8) f.push_back(uint8_t(data.size() >> s));
        f.insert(f.end(), data.begin(), data.end());
        // Chunks start at even offsets. The pad byte is not counted in the chunk's own length, but
        // it does count in the FORM length.
        if (data.size() % 2) f.push_back(0);
    }
    // The FORM length leaves out the first eight bytes, the id and the length itself. A file with
    // just a 20-byte BMHD is 12 + 8 + 20 = 40 bytes long and says 32.
    for (int i = 0; i < 4; ++i) f[4 + size_t(i)] = uint8_t((f.size() - 8) >> (24 - 8 * i));
    return f;
}

// The chunks of an ILBM file netpbm wrote.
std::vector<std::pair<std::string, Bytes>> chunks_of(const Bytes& f) {
    std::vector<std::pair<std::string, Bytes>> chunks;
    // The first chunk comes after the 12 bytes of FORM, length and ILBM. Fewer than eight bytes
    // left cannot be a chunk header and end the walk.
    for (size_t at = 12; at + 8 <= f.size();) {
        const uint32_t length = be32(f, at + 4);
        chunks.emplace_back(std::string(f.begin() + long(at), f.begin() + long(at) + 4),
                            Bytes(f.begin() + long(at) + 8, f.begin() + long(at + 8 + length)));
        // Steps over the pad byte after an odd length: a chunk of 21 bytes takes 8 + 21 + 1 = 30.
        at += 8 + length + (length & 1);
    }
    return chunks;
}

// An uncompressed ILBM with a mask plane (masking 1) after every row's planes.
Bytes with_mask_planes(const Bytes& plain) {
    auto chunks = chunks_of(plain);
    // Relies on BMHD being the first chunk. The width is in its first two bytes and the number of
    // planes in byte 8.
    const Bytes& bmhd = chunks[0].second;
    // Bytes in one plane's row, rounded up to 16 bits: a width of 21 gives 36 / 16 = 2 words, so 4
    // bytes.
    const size_t rb = (size_t(be16(bmhd, 0)) + 15) / 16 * 2, planes = bmhd[8];
    for (auto& [id, data] : chunks) {
        if (id == "BMHD") data[9] = 1;
        if (id != "BODY") continue;
        Bytes masked;
        // Cutting the body at fixed distances works only on uncompressed data, which is why the
        // callers pass -nocompress. At 4 planes and 4 bytes each, every 16 bytes of a row grow to
        // 20.
        for (size_t at = 0; at + rb * planes <= data.size(); at += rb * planes) {
            masked.insert(masked.end(), data.begin() + long(at), data.begin() + long(at + rb * planes));
            // A pattern of mixed bits, so that a reader taking the mask for picture data gets
            // visibly wrong pixels.
            masked.insert(masked.end(), rb, 0xA5);
        }
        data = masked;
    }
    return ilbm_of(chunks);
}

// Extra Half-Brite, made by hand: 6 planes over a colour map of 32, every
// index 0 to 63 somewhere.
Bytes extra_half_brite(int width, int height) {
    // Width and height are given one byte each, so neither may exceed 255. The 6 is the number of
    // planes; the two zeros after it mean no mask and no compression, which matches the plain body
    // built below.
    Bytes bmhd = {0, uint8_t(width), 0, uint8_t(height), 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 1, 1, 1, 64, 0, 200};
    Bytes cmap;
    // Red rises by 8 from 7 to 255, so no two entries are alike. Indices 32 to 63 have no entries
    // of their own: they show these 32 at half brightness.
    for (int i = 0; i < 32; ++i) cmap.insert(cmap.end(), {uint8_t(i * 8 + 7), uint8_t(255 - i * 5), uint8_t(i * 37 % 256)});
    const size_t rb = (size_t(width) + 15) / 16 * 2;
    Bytes body;
    for (int y = 0; y < height; ++y)
        for (int k = 0; k < 6; ++k) {
            Bytes plane(rb, 0);
            for (int x = 0; x < width; ++x)
                if (((x * 5 + y * 11) % 64 >> k) & 1) plane[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            body.insert(body.end(), plane.begin(), plane.end());
        }
    // Six planes alone do not tell the mode: the 0x80 in CAMG marks the picture as Half-Brite.
    return ilbm_of({{"BMHD", bmhd}, {"CAMG", {0, 0, 0, 0x80}}, {"CMAP", cmap}, {"BODY", body}});
}

// HAM, true colour, Extra Half-Brite and masked pictures: the pixels
// ilbmtoppm reads from the same file. Small enough to hold fewer colours
// than the display, so the reduction keeps them exact.
TEST(CrossTools, HamTrueColourHalfBriteAndMaskedIlbmReadAsIlbmtoppmReadsThem) {
    const std::string stem = scratch_path("kinds");
    // 21 x 9 is 189 pixels, so even the 200-colour source cannot exceed 256 colours. The 12-colour
    // one is for the cases on the 16-colour display.
    write_ppm(stem + ".ppm", source_picture(200, 21, 9));
    write_ppm(stem + "-12.ppm", source_picture(12, 21, 9));
    // Every call writes the same scratch file, but the bytes are read into memory before the next
    // call replaces it.
    const auto netpbm = [&](const std::string& command) {
        const std::string out = stem + ".netpbm.lbm";
        EXPECT_EQ(run(command + " >" + out), 0) << command;
        return read_file(out);
    };
    const struct {
        const char* name;
        Bytes file;
        const char* display;
    } cases[] = {
        {"HAM6", netpbm("ppmtoilbm -ham6 " + stem + ".ppm"), "-e:8"},
        {"HAM8", netpbm("ppmtoilbm -ham8 " + stem + ".ppm"), "-e:8"},
        {"24 planes", netpbm("ppmtoilbm -24force " + stem + ".ppm"), "-e:8"},
        {"24 planes on 16 colours", netpbm("ppmtoilbm -24force " + stem + "-12.ppm"), "-e:7"},
        {"Extra Half-Brite", extra_half_brite(21, 9), "-e:8"},
        {"4 planes and a mask, into the port", with_mask_planes(netpbm("ppmtoilbm -nocompress " + stem + "-12.ppm")), "-e:7"},
        {"8 planes and a mask, reduced", with_mask_planes(netpbm("ppmtoilbm -nocompress -fixplanes 8 " + stem + "-12.ppm")), "-e:7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = stem + ".lbm";
        write_file(path, c.file);
        // HAM can change colours when it encodes, so the reference is what ilbmtoppm reads from
        // this very file and not the source picture.
        ASSERT_EQ(run("ilbmtoppm " + path + " >" + stem + ".theirs.ppm"), 0);
        ASSERT_EQ(run(kTool + " " + c.display + " " + path + " " + stem + ".ours.ppm"), 0);
        expect_same(read_ppm(stem + ".ours.ppm"), read_ppm(stem + ".theirs.ppm"), c.name);
    }
    // A HAM or Half-Brite bit beside planes those modes are not made for is
    // junk in the chunk: the picture is the indices it holds.
    auto chunks = chunks_of(netpbm("ppmtoilbm " + stem + "-12.ppm"));
    // Put straight after BMHD, so the mode bits come before the colour map and the body. 0x08 in
    // the third byte is the HAM bit and 0x80 in the last the Half-Brite bit.
    chunks.insert(chunks.begin() + 1, {"CAMG", {0, 0, 0x08, 0x80}});
    write_file(stem + ".lbm", ilbm_of(chunks));
    ASSERT_EQ(run(kTool + " -e:7 " + stem + ".lbm " + stem + ".ours.ppm"), 0);
    // Compared with the source picture itself, which the indices and colour map reproduce exactly
    // when the mode bits are ignored.
    expect_same(read_ppm(stem + ".ours.ppm"), source_picture(12, 21, 9), "mode bits on 4 planes");
}

}  // namespace
