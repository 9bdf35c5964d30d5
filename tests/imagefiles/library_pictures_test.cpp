// PNG, JPEG, GIF, BMP and WebP pictures as ImageMagick writes them, loaded
// into a window on the headless display and reduced to its 16 colours; the
// indexed PNG we save, as ImageMagick reads it; and the refusals.
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "front_end_session.h"
#include "imagefiles/image_saving.h"
#include "imagefiles/picture_file.h"
#include "imagefiles/picture_format.h"

namespace {

using namespace front_end_test;

// Five flat colours without smoothed edges, on an odd size.
const char* const kFlatPicture =
    "-size 37x23 xc:white +antialias -fill red -draw 'rectangle 2,2 15,10' -fill '#3366cc' "
    "-draw 'circle 25,12 30,18' -fill '#22aa44' -draw 'rectangle 5,14 20,21' -fill black -draw 'point 36,22'";

// Counts distinct colours by collecting the RGB triples in a set. The i + 2 bound skips an
// incomplete last triple and leaves an empty buffer with an empty set.
std::set<std::array<uint8_t, 3>> colours_of(const Bytes& rgb) {
    std::set<std::array<uint8_t, 3>> colours;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) colours.insert({rgb[i], rgb[i + 1], rgb[i + 2]});
    return colours;
}

// ImageMagick serves as the reference: magick() and load() both return plain RGB bytes, row by
// row, so a picture it wrote and our load of it can be compared byte for byte.
class LibraryPicturesTest : public FrontEndTest {
protected:
    static Window& import_window() { return windowarray[kImportWindow]; }

    // ImageMagick's convert with arguments, then the file's RGB as it sees it.
    Bytes magick(const std::string& arguments, const std::string& out) const {
        // EXPECT rather than ASSERT, because the fatal macros of googletest work only in functions
        // that return void.
        EXPECT_EQ(run("convert " + arguments + " " + out), 0) << arguments;
        const std::string ppm = out + ".ppm";
        // The written file is converted a second time, so the returned pixels include whatever the
        // format itself lost, as with JPEG, and not just what the source held.
        EXPECT_EQ(run("convert " + out + " -depth 8 " + ppm), 0);
        return read_ppm(ppm).pixels;
    }

    // Loads path into the import window; its pixels through the colours the
    // load gave, empty when it failed.
    static Bytes load(const std::string& path) {
        // The last dot gives the extension, and that alone picks the reader. Names passed here
        // therefore need one.
        const char* dot = std::strrchr(path.c_str(), '.');
        Window& w = import_window();
        // The load puts its colours into load_palette, which the lines below pair with the
        // window's indices. An empty result stands for failure.
        if (load_picture(&w, path.c_str(), picture_format(dot), load_palette) != 0) return {};
        const _bitmap* b = w.port->portBMap;
        EXPECT_EQ(screen_in_box(w), window_pixels(w)) << "the picture is on the screen";
        return Picture{b->pixWidth, b->pixHeight, window_pixels(w), std::vector<_palData>(load_palette, load_palette + 16)}
            .rgb();
    }
};

TEST_F(LibraryPicturesTest, EveryFormatImageMagickWritesLoadsAndFlatColoursStayExact) {
    const std::string source = file("source.png");
    const Bytes original = magick(kFlatPicture, source);
    ASSERT_EQ(colours_of(original).size(), 5u);
    const struct {
        const char* name;   // the extension in any case chooses the reader
        const char* options;
        bool lossless;
    } cases[] = {
        {"PIC.PNG", "", true},           {"pic24.Png", "-define png:color-type=2", true},
        {"PIC.gif", "", true},           {"pic.BMP", "", true},
        {"pic24.bmp", "-type TrueColor", true}, {"pic.webp", "-define webp:lossless=true", true},
        {"rle8.bmp", "-type Palette -compress RLE", true},
        {"PIC.JPG", "-quality 90", false},      {"pic.jpeg", "", false},
        {"lossy.WEBP", "", false},              {"cmyk.jpg", "-colorspace CMYK -quality 95", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        const Bytes written = magick(source + " " + c.options, path);
        const Bytes loaded = load(path);
        EXPECT_EQ(shown(), "");
        ASSERT_EQ(import_window().port->portBMap->pixWidth, 37);
        ASSERT_EQ(import_window().port->portBMap->pixHeight, 23);
        if (c.lossless) {
            EXPECT_TRUE(loaded == original) << "exactly the five colours, where they were";
            EXPECT_EQ(colours_of(loaded).size(), 5u);
        } else {
            // Reduced to 16 colours; what the file holds, nearly.
            EXPECT_LT(rms_error(loaded, written), 8.0);
        }
    }
}

TEST_F(LibraryPicturesTest, APhotoReducedTo16ColoursIsNoWorseThanImageMagicksOwn) {
    const std::string photo = file("photo.png");
    // The fixed seed makes a repeatable picture, and the blur gives it smooth gradients. The check
    // for more than 1000 colours makes sure that 16 really are too few.
    const Bytes original = magick("-seed 7 -size 320x240 plasma:fractal -blur 0x1", photo);
    ASSERT_GT(colours_of(original).size(), 1000u);
    // In ImageMagick's syntax a plus turns a setting off, so this is its plain 16-colour
    // reduction, the fair match for our load without dithering.
    const Bytes theirs = magick(photo + " +dither -colors 16", file("theirs.png"));
    const Bytes ours = load(photo);
    ASSERT_FALSE(ours.empty()) << shown();
    EXPECT_LE(colours_of(ours).size(), 16u);
    const double our_error = rms_error(ours, original), their_error = rms_error(theirs, original);
    std::printf("mean error (RMS, 8-bit steps) of 16 colours: ours %.2f, ImageMagick +dither -colors 16 %.2f\n",
                our_error, their_error);
    // Both errors are measured against the same unreduced pixels. An equal error passes.
    EXPECT_LE(our_error, their_error);

    // Dithering, when asked for, scatters colours within flat areas.
    dither_pictures = true;
    const Bytes dithered = load(photo);
    // Switched off straight after the load and ahead of the checks, so the setting covers this one
    // load only.
    dither_pictures = false;
    EXPECT_LE(colours_of(dithered).size(), 16u);
    EXPECT_FALSE(dithered == ours);
}

TEST_F(LibraryPicturesTest, APngWeSavedIsReadByImageMagickWithOurPixelsAndPaletteAndLoadsBack) {
    const Picture p = test_picture(37, 11, 16);
    Window& chart = windowarray[kOutputWindow];
    open_with(chart, p);
    const std::string path = file("CHART.PNG");
    ASSERT_EQ(save_picture(&chart, p.palette.data(), path.c_str(), picture_format(".PNG")), 0) << shown();

    EXPECT_EQ(run("convert " + path + " " + path + ".ppm"), 0);
    EXPECT_TRUE(read_ppm(path + ".ppm").pixels == p.rgb()) << "pixels through the palette";
    const std::string listing = file("identify.txt");
    ASSERT_EQ(run("identify -verbose " + path + " >" + listing), 0);
    const Bytes text = read_file(listing);
    const std::string verbose(text.begin(), text.end());
    // The lines of its "Colormap:" section: "  5: (r,g,b) #RRGGBB name".
    std::map<int, std::array<int, 3>> colormap;
    // The 9 is the length of the heading with its colon. The first getline then drops the rest of
    // that line, so parsing begins at the first entry.
    std::istringstream lines(verbose.substr(verbose.find("Colormap:") + 9));
    std::string line;
    std::getline(lines, line);
    int i = 0, r = 0, g = 0, b = 0;
    // Stops at the first line that does not yield all four numbers, which is where the colour
    // table ends. Entries are keyed by the printed index, so a missing one shows up in the size
    // check.
    while (std::getline(lines, line) && std::sscanf(line.c_str(), " %d: (%d,%d,%d)", &i, &r, &g, &b) == 4)
        colormap[i] = {r, g, b};
    ASSERT_EQ(colormap.size(), 16u) << verbose;
    for (i = 0; i < 16; ++i) {
        const _palData& c = p.palette[size_t(i)];
        // Palette components are 16 bits wide and the PNG holds 8, so the high byte is what must
        // match: 0x1200 would be listed as 18.
        EXPECT_EQ(colormap[i], (std::array<int, 3>{c.palRed >> 8, c.palGreen >> 8, c.palBlue >> 8})) << "entry " << i;
    }

    // Our own load keeps the indices, as a gridded source needs them.
    Window& source = windowarray[kSourceWindow];
    ASSERT_EQ(load_picture(&source, path.c_str(), PictureFormat::Png, output_palette), 0) << shown();
    // Stricter than comparing colours: a load that reordered the palette and renumbered the pixels
    // to suit would still show the same picture, but would fail here.
    EXPECT_EQ(window_pixels(source), p.indices);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(output_palette[i].palGreen, p.palette[size_t(i)].palGreen) << i;
}

TEST_F(LibraryPicturesTest, TransparentPixelsBecomeWhite) {
    // Opaque red, transparent black, opaque blue / a colour, transparent, a colour.
    const std::string pam = file("alpha.pam");
    const std::string head = "P7\nWIDTH 3\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    Bytes bytes(head.begin(), head.end());
    // Six pixels of four bytes, alpha last. The two transparent ones are stored as black, so the
    // white expected below can only come from the handling of alpha.
    bytes.insert(bytes.end(), {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 16, 32, 48, 255, 0, 0, 0, 0, 64, 80, 96, 255});
    write_file(pam, bytes);
    const Bytes expected = {255, 0, 0, 255, 255, 255, 0, 0, 255, 16, 32, 48, 255, 255, 255, 64, 80, 96};
    for (const char* name : {"alpha.png", "alpha.gif", "alpha.webp"}) {
        const std::string path = file(name);
        // The setting matters to WebP alone, which needs it because the comparison is exact.
        ASSERT_EQ(run("convert " + pam + " -define webp:lossless=true " + path), 0);
        EXPECT_TRUE(load(path) == expected) << name << shown();
    }
}

// Of an animated GIF or WebP the first frame is charted, as ImageMagick
// reads it ([0]).
TEST_F(LibraryPicturesTest, AnAnimationLoadsAsItsFirstFrame) {
    for (const char* name : {"anim.gif", "anim.webp"}) {
        SCOPED_TRACE(name);
        const std::string path = file(name);
        ASSERT_EQ(run("convert " + std::string(kFlatPicture) +
                      " -size 37x23 xc:blue -loop 0 -define webp:lossless=true " + path),
                  0);
        ASSERT_EQ(run("identify " + path + " | wc -l | grep -qx 2"), 0) << "two frames";
        const Bytes first = magick(path + "[0]", file("first.png"));
        ASSERT_EQ(colours_of(first).size(), 5u);
        EXPECT_TRUE(load(path) == first) << shown();
    }
}

// A photo whose camera was turned or mirrored stands as Exif's Orientation
// says, as ImageMagick turns it: JPEG in all eight ways, against its
// -auto-orient; a PNG's eXIf and a WebP's EXIF chunk, lossless, against the
// same turn by ImageMagick's own operator. Four flat quarters tell every
// way from every other.
TEST_F(LibraryPicturesTest, ExifOrientationStandsThePictureAsPhotoViewersShowIt) {
    const std::string stored = file("stored.png");
    const Bytes original = magick("-size 18x12 xc:red -size 18x12 xc:'#3366cc' +append \\( -size 18x12 xc:'#22aa44' "
                                  "-size 18x12 xc:yellow +append \\) -append",
                                  stored);
    ASSERT_EQ(colours_of(original).size(), 4u);
    const char* const turns[] = {"", "-flop", "-rotate 180", "-flip", "-transpose", "-rotate 90", "-transverse",
                                 "-rotate 270"};
    auto tagged = [&](const std::string& name, const std::string& options, int orientation) {
        const std::string path = file(name);
        EXPECT_EQ(run("convert " + stored + " " + options + " " + path), 0);
        EXPECT_EQ(run("exiftool -q -overwrite_original -n -Orientation=" + std::to_string(orientation) + " " + path), 0);
        return path;
    };
    auto expect_shown = [&](const std::string& path, const Bytes& reference, bool exact) {
        const Bytes loaded = load(path);
        EXPECT_EQ(shown(), "");
        const _bitmap* b = import_window().port->portBMap;
        EXPECT_EQ(b->pixWidth * b->pixHeight * 3, int(reference.size()));
        ASSERT_EQ(loaded.size(), reference.size());
        if (exact)
            EXPECT_TRUE(loaded == reference);
        else
            EXPECT_LT(rms_error(loaded, reference), 8.0);
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string jpeg = tagged("turned" + std::to_string(orientation) + ".jpg", "-quality 95", orientation);
        expect_shown(jpeg, magick(jpeg + " -auto-orient", file("viewer.png")), false);
        const bool quarter = orientation >= 5;
        EXPECT_EQ(import_window().port->portBMap->pixWidth, quarter ? 24 : 36);
        const std::string png = tagged("turned" + std::to_string(orientation) + ".png", "", orientation);
        expect_shown(png, magick(stored + " " + turns[orientation - 1], file("turn.png")), true);
    }
    const std::string webp = tagged("turned.webp", "-define webp:lossless=true", 6);
    expect_shown(webp, magick(stored + " -rotate 90", file("turn.png")), true);
}

// Files whose header promises more than the kit's 16-bit sizes or the pixel
// limit hold, each made from one ImageMagick wrote.
Bytes with_png_size(Bytes png, uint32_t width, uint32_t height) {
    // Width is at bytes 16 to 19 and height at 20 to 23, high byte first: 40000 is 0x9C40 and
    // becomes 00 00 9C 40.
    for (int i = 0; i < 4; ++i) png[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i)), png[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    // The checksum covers the chunk's type and its 13 data bytes, 17 from offset 12. Left stale,
    // it could get the file refused as damaged before its size is looked at.
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

// Looks for the first baseline (0xC0) or progressive (0xC2) frame marker. After it come two length
// bytes and one for precision, then height before width, high byte first. Without a match the
// bytes come back unchanged.
Bytes with_jpeg_size(Bytes jpeg, uint16_t width, uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            break;
        }
    return jpeg;
}

// The first image descriptor's size, after the screen's colour table and
// any extensions.
Bytes with_gif_size(Bytes gif, uint16_t width, uint16_t height) {
    // Six bytes of signature and seven of screen descriptor make 13. The table holds 3 bytes for
    // each of 2 to the power n + 1 colours: with n = 2 that is 3 << 3 = 24 bytes, so the next
    // block starts at 37.
    size_t at = 13 + ((gif[10] & 0x80) ? 3u << ((gif[10] & 7) + 1) : 0u);
    while (gif[at] == 0x21) {
        // Past the introducer and the label. What follows is a chain of sub-blocks, each led by
        // its length, and a zero length ends it.
        at += 2;
        while (gif[at]) at += gif[at] + 1u;
        ++at;
    }
    // Separator, left and top take five bytes, then come width and height, low byte first: 33000
    // is 0x80E8, stored as E8 80. The screen size in the file's header stays as it was.
    gif[at + 5] = uint8_t(width), gif[at + 6] = uint8_t(width >> 8);
    gif[at + 7] = uint8_t(height), gif[at + 8] = uint8_t(height >> 8);
    return gif;
}

// A 14-byte file header and a 40-byte info header put the pixels at 54. A negative height marks
// rows stored from the top down, and the refusal must still report it as positive.
Bytes bmp_of_size(int32_t width, int32_t height) {
    Bytes b(54 + 16, 0);
    b[0] = 'B', b[1] = 'M', b[10] = 54, b[14] = 40, b[26] = 1, b[28] = 24;
    for (int i = 0; i < 4; ++i) b[18 + size_t(i)] = uint8_t(width >> 8 * i), b[22 + size_t(i)] = uint8_t(height >> 8 * i);
    return b;
}

// A header of 41 bytes with channel masks, which only a 52-byte one holds:
// the file ends where the masks would.
Bytes bmp_with_short_masks_header() {
    Bytes b = bmp_of_size(1, 1);
    b[14] = 41, b[28] = 16, b[30] = 3;
    // The masks would begin at byte 54, so 57 leaves three bytes, less than even the first 4-byte
    // mask.
    b.resize(57);
    return b;
}

// A 6 x 3 picture in RLE4 codes, by hand: runs, pixels as they are, an end
// of line, a jump and the end mark. From the bottom row up: 1 2 1 3 4 5;
// two skipped, 7 7, two skipped; A B A B A B.
const Bytes kRle4Codes = {3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 2, 0, 2, 0x77, 0, 0, 6, 0xAB, 0, 1};

Bytes rle4_bmp(const Bytes& codes) {
    Bytes b = bmp_of_size(6, 3);
    b.resize(54);
    b[10] = 54 + 64, b[28] = 4, b[30] = 2, b[46] = 16;
    for (int i = 0; i < 16; ++i) b.insert(b.end(), {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5), 0});
    b.insert(b.end(), codes.begin(), codes.end());
    // The file's and the pixels' sizes, which ImageMagick checks.
    for (int i = 0; i < 4; ++i) b[2 + size_t(i)] = uint8_t(b.size() >> 8 * i), b[34 + size_t(i)] = uint8_t(codes.size() >> 8 * i);
    return b;
}

// BMP kinds other tools write: OS/2 core headers from netpbm, and RLE4 made
// by hand, each loaded with the pixels netpbm or ImageMagick read from it.
TEST_F(LibraryPicturesTest, Os2AndRunLengthBmpLoadAsOtherToolsReadThem) {
    const Picture p = test_picture(13, 5, 12);
    const struct {
        const char* name;
        std::string converter;
    } netpbm[] = {{"os2-8.bmp", "ppmtobmp -os2 -bpp 8"}, {"os2-4.bmp", "ppmtobmp -os2 -bpp 4"},
                  {"os2-24.bmp", "ppmtobmp -os2 -bpp 24"}};
    for (const auto& c : netpbm) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        netpbm_file(p, c.converter, path);
        ASSERT_EQ(run("bmptopnm " + path + " >" + path + ".ppm"), 0);
        EXPECT_TRUE(load(path) == read_ppm(path + ".ppm").pixels) << shown();
    }
    const std::string rle4 = file("rle4.bmp");
    write_file(rle4, rle4_bmp(kRle4Codes));
    ASSERT_EQ(run("convert " + rle4 + " -depth 8 " + rle4 + ".ppm"), 0);
    EXPECT_TRUE(load(rle4) == read_ppm(rle4 + ".ppm").pixels) << shown();
}

// A picture whose name says another format (a browser's .jpg that is a PNG
// or a WebP) loads as what its bytes are, as it loads under its own name.
TEST_F(LibraryPicturesTest, APictureNamedForAnotherFormatLoadsAsWhatItIs) {
    const std::string png = file("right.png");
    magick(kFlatPicture, png);
    const struct {
        const char* right;  // named for what it is
        const char* wrong;
    } cases[] = {{"right.png", "png.jpg"}, {"right.webp", "webp.jpg"}, {"right.jpg", "jpeg.png"},
                 {"right.gif", "gif.bmp"}, {"right.bmp", "bmp.gif"},   {"right.pcx", "pcx.png"},
                 {"right.lbm", "ilbm.webp"}, {"right.png", "png.pcx"}, {"right.png", "png.lbm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrong);
        const std::string right = file(c.right), wrong = file(c.wrong);
        // ImageMagick writes no ILBM: netpbm does.
        const std::string make = std::strstr(c.right, ".lbm") ? "pngtopnm " + png + " | ppmtoilbm >" + right
                                                              : "convert " + png + " " + right;
        ASSERT_EQ(run("test -e " + right + " || " + make), 0);
        ASSERT_EQ(picture_format_of_signature(read_file(right)), picture_format_of_path(right.c_str()));
        write_file(wrong, read_file(right));
        const Bytes expected = load(right);
        ASSERT_FALSE(expected.empty()) << shown();
        EXPECT_TRUE(load(wrong) == expected);
        EXPECT_EQ(shown(), "");
    }
}

TEST_F(LibraryPicturesTest, UnknownBytesOversizedHeadersAndDamageAreRefused) {
    const std::string png = file("good.png"), jpeg = file("good.jpg"), gif = file("good.gif"), webp = file("good.webp");
    magick(kFlatPicture, png);
    magick(png, jpeg);
    magick(png, gif);
    magick(png + " -define webp:lossless=true", webp);
    const Bytes png_bytes = read_file(png), jpeg_bytes = read_file(jpeg), gif_bytes = read_file(gif),
                webp_bytes = read_file(webp);
    // Stored 20 x 50000 on its side: as shown, 50000 x 20.
    const std::string turned = file("turned-good.jpg");
    write_file(turned, jpeg_bytes);
    EXPECT_EQ(run("exiftool -q -overwrite_original -n -Orientation=6 " + turned), 0);
    const Bytes turned_bytes = read_file(turned);
    const std::string words = "Not a picture at all\n";
    const Bytes text(words.begin(), words.end());
    // Bytes that are no code between the last of the picture data and its
    // end marker.
    Bytes extraneous(jpeg_bytes.begin(), jpeg_bytes.end() - 2);
    extraneous.insert(extraneous.end(), {0x12, 0x34, 0x56, 0xFF, 0xD9});
    const struct {
        const char* name;
        Bytes bytes;
        std::string message;  // after the path
    } cases[] = {
        {"text.png", text, " is not a PNG file"},
        {"text.jpg", text, " is not a JPEG file"},
        {"text.gif", text, " is not a GIF file"},
        {"text.bmp", text, " is not a BMP file"},
        {"text.webp", text, " is not a WebP file"},
        {"wide.png", with_png_size(png_bytes, 40000, 10), " is too large: 40000 x 10 pixels"},
        {"many.png", with_png_size(png_bytes, 30000, 30000), " is too large: 30000 x 30000 pixels"},
        {"tall.jpg", with_jpeg_size(read_file(jpeg), 20, 50000), " is too large: 20 x 50000 pixels"},
        {"turned.jpg", with_jpeg_size(turned_bytes, 20, 50000), " is too large: 50000 x 20 pixels"},
        {"wide.gif", with_gif_size(read_file(gif), 33000, 2), " is too large: 33000 x 2 pixels"},
        {"wide.bmp", bmp_of_size(32768, 1), " is too large: 32768 x 1 pixels"},
        {"many.bmp", bmp_of_size(20000, -20000), " is too large: 20000 x 20000 pixels"},
        {"short.png", Bytes(png_bytes.begin(), png_bytes.begin() + 60), ": the picture data ends early"},
        {"cut.png", Bytes(png_bytes.begin(), png_bytes.end() - 20), ": the picture data ends early"},
        {"cut.gif", Bytes(gif_bytes.begin(), gif_bytes.begin() + long(gif_bytes.size() / 2)),
         ": the picture data ends early"},
        {"cut.webp", Bytes(webp_bytes.begin(), webp_bytes.begin() + long(webp_bytes.size() / 2)),
         ": the picture data ends early"},
        {"empty.jpg", {}, " is empty"},
        {"masks.bmp", bmp_with_short_masks_header(), " has a damaged BMP header"},
        {"upside.bmp", bmp_of_size(16, INT32_MIN), " has a damaged BMP header"},
        {"long-run.bmp", rle4_bmp({9, 0x12, 0, 1}), ": the picture data is corrupt"},  // 8 fill the row and its padding
        {"jump-out.bmp", rle4_bmp({0, 2, 0, 4, 0, 1}), ": the picture data is corrupt"},
        {"cut-rle.bmp", rle4_bmp(Bytes(kRle4Codes.begin(), kRle4Codes.begin() + 12)), ": the picture data ends early"},
        {"cut.jpg", Bytes(jpeg_bytes.begin(), jpeg_bytes.begin() + long(jpeg_bytes.size() * 2 / 3)),
         ": the picture data ends early"},
        {"extraneous.jpg", extraneous, ": the picture data is corrupt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        write_file(path, c.bytes);
        EXPECT_TRUE(load(path).empty());
        EXPECT_EQ(shown(), (c.message.empty() ? "Could not read " + path : path + c.message) + "\n");
        EXPECT_FALSE(import_window().flags & WIN_OPEN);
        EXPECT_EQ(import_window().port, nullptr);
    }
    const std::string folder = file("folder.png");
    std::filesystem::create_directory(folder);
    EXPECT_TRUE(load(folder).empty());
    EXPECT_EQ(shown(), folder + " is a folder, not a picture\n");
}

}  // namespace
