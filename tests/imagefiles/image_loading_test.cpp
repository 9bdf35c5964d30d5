// Loading pictures into the application's windows as the user does it: the
// file requester, the reader by extension or by the answer to a question,
// the window opened on the picture, and the refusals.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "front_end_session.h"
#include "imagefiles/file_choice.h"
#include "support/failing_allocator.h"

namespace {

using namespace front_end_test;
namespace fs = std::filesystem;

// Loads picture files into the import window and compares what the window then shows with the
// picture the file was made from, or checks the message of a refusal. Some tests go through
// load_image, with the requester's keys scripted beforehand; others call load_picture directly
// with the format given. Both return 0 for a loaded picture and 1 for none. The helpers work on
// the application's own globals, windowarray, load_name and load_palette, so a result must be
// checked before the next load replaces it. shown() is expected to give just the messages since it
// was last asked.
class LoadingTest : public FrontEndTest {
protected:
    static Window& import_window() { return windowarray[kImportWindow]; }

    // Proposes path to the requester and accepts it; then what follows.
    static uint8_t load_through_requester(Window& w, const std::string& path, const std::string& more = "") {
        // The requester offers whatever load_name holds, so the path goes in before the load
        // starts. It is cut at kFileNameSize, which callers notice by comparing load_name with the
        // path afterwards.
        std::snprintf(load_name, kFileNameSize, "%s", path.c_str());
        // The keys are queued before load_image runs, since the call returns only when the
        // requester and any question have been answered. Enter accepts the proposed name, and more
        // holds the answers to what comes after it.
        script("key enter\n" + more);
        return load_image(&w, load_name, load_palette);
    }

    // The picture the window shows, through the colours the load gave.
    static Bytes loaded_colours(const Window& w) {
        // Needs an open window: after a refused load the port is null, so callers assert the
        // load's result before they come here.
        const _bitmap* b = w.port->portBMap;
        // Sixteen entries are taken because the display has 16 colours, also when the file had
        // more. Comparing through the palette lets a load number its colours differently from the
        // file and still pass, as long as each pixel has the right colour.
        const Picture got{b->pixWidth, b->pixHeight, window_pixels(w),
                          std::vector<_palData>(load_palette, load_palette + 16)};
        return got.rgb();
    }

    // Checks both halves of a clean refusal: the open flag is clear and the window no longer holds
    // a port, so neither a later redraw nor a later load meets a half-made picture.
    static void expect_closed_and_released(const Window& w) {
        EXPECT_FALSE(w.flags & WIN_OPEN);
        EXPECT_EQ(w.port, nullptr);
    }
};

TEST_F(LoadingTest, TheExtensionChoosesTheReaderWithoutAQuestion) {
    // A width of 23 fills no whole number of bytes in a bit plane, so a reader that took the
    // padding at the end of a row for pixels would fail the comparison.
    const Picture p = test_picture(23, 9, 16);
    const struct {
        const char* name;
        const char* converter;
    } cases[] = {{"PIC.PCC", "ppmtopcx"}, {"PIC.Lbm", "ppmtoilbm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        netpbm_file(p, c.converter, path);
        // Opened only so that the load has another window to close; without it the check of the
        // output window's flag below would hold trivially.
        open_with(windowarray[kOutputWindow], test_picture(5, 4, 16));

        ASSERT_EQ(load_through_requester(import_window(), path), 0) << shown();
        EXPECT_EQ(std::string(load_name), path);
        EXPECT_FALSE(windowarray[kOutputWindow].flags & WIN_OPEN) << "every other window closed";
        const Window& w = import_window();
        ASSERT_TRUE(w.flags & WIN_OPEN);
        EXPECT_EQ(w.port->portBMap->pixWidth, 23);
        EXPECT_EQ(w.port->portBMap->pixHeight, 9);
        EXPECT_TRUE(loaded_colours(w) == p.rgb()) << "pixels and palette as netpbm wrote them";
        EXPECT_EQ(screen_in_box(w), window_pixels(w)) << "the picture is on the screen";
        EXPECT_EQ(shown(), "");
    }
}

// 256 colours in steps of red and green, with some blue: an 8-bit picture
// that no 16 of its own colours show well.
Picture deep_picture() {
    Picture p{64, 48, {}, {}};
    // The high byte of each component carries the 8-bit value. Colour 37 has 37 % 16 = 5 and 37 /
    // 16 = 2, so red is 5 * 17 = 85, green 2 * 17 = 34 and blue (5 + 2) % 4 * 80 = 240, each
    // shifted up by 8.
    for (int i = 0; i < 256; ++i)
        p.palette.push_back({uint16_t(i % 16 * 17 << 8), uint16_t(i / 16 * 17 << 8), uint16_t((i % 16 + i / 16) % 4 * 80 << 8)});
    // Each colour fills one block 4 pixels wide and 3 high, so all 256 are used equally often. The
    // pixel at x 21, y 7 gets 7 / 3 * 16 + 21 / 4 = 32 + 5 = 37.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.indices.push_back(y / 3 * 16 + x / 4);
    return p;
}

// On a 16-colour display an 8-bit PCX, a 24-bit PCX and an 8-plane ILBM are
// reduced to 16 of the picture's colours by the quantiser, about as well as
// ImageMagick's own reduction, instead of being cut to their low bits.
TEST_F(LoadingTest, PicturesDeeperThanTheDisplayAreReducedToItsColours) {
    const Picture p = deep_picture();
    write_file(file("deep.ppm"), ppm_bytes(p));
    // With +dither ImageMagick maps each pixel to its nearest colour without spreading the error,
    // and rgb: writes bare 8-bit triples, which can be compared byte for byte with p.rgb().
    ASSERT_EQ(run("convert " + file("deep.ppm") + " +dither -colors 16 -depth 8 rgb:" + file("im.rgb")), 0);
    const double theirs = rms_error(read_file(file("im.rgb")), p.rgb());
    // The three files reach the reduction by different routes: indices with a 256-colour palette,
    // 24-bit pixels without a palette, and eight bit planes with a colour map.
    const struct {
        const char* name;
        const char* converter;
        PictureFormat format;
    } cases[] = {{"DEEP8.PCX", "ppmtopcx", PictureFormat::Pcx},
                 {"DEEP24.PCX", "ppmtopcx -24bit", PictureFormat::Pcx},
                 {"DEEP8.LBM", "ppmtoilbm -maxplanes 8", PictureFormat::Ilbm}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        netpbm_file(p, c.converter, path);
        ASSERT_EQ(load_picture(&import_window(), path.c_str(), c.format, load_palette), 0) << shown();
        const Bytes ours = loaded_colours(import_window());
        const double error = rms_error(ours, p.rgb());
        std::printf("%s on 16 colours: mean error (RMS, 8-bit steps) %.2f, ImageMagick +dither -colors 16 %.2f\n",
                    c.name, error, theirs);
        // The quantiser may be up to 5 percent worse than the reference. Cutting indices to their
        // low 4 bits would lose the green steps altogether and land far above that.
        EXPECT_LE(error, theirs * 1.05);
        EXPECT_EQ(shown(), "");
    }
}

// Deeper pictures that cannot be reduced say why, and leave nothing open.
TEST_F(LoadingTest, DeeperPicturesThatCannotBeReadAreRefusedWithTheReason) {
    netpbm_file(deep_picture(), "ppmtopcx", file("deep.pcx"));
    netpbm_file(deep_picture(), "ppmtoilbm -maxplanes 8", file("deep.lbm"));
    const Bytes pcx = read_file(file("deep.pcx")), lbm = read_file(file("deep.lbm"));
    // The offsets patched below are checked first: byte 3 of a PCX is its bits per pixel, and byte
    // 28 of this ILBM is the plane count, 8 bytes into the BMHD data that starts at 20. If netpbm
    // laid the file out differently, the patches would damage something else.
    ASSERT_EQ(pcx[3], 8);
    ASSERT_TRUE(std::string(lbm.begin() + 12, lbm.begin() + 16) == "BMHD" && lbm[28] == 8);
    Bytes huge = pcx, layout = pcx, deep_ilbm = lbm;
    // The bytes are the right and bottom edges, low byte first: 0x270F is 9999, and edges are
    // inclusive, so from 0 to 9999 makes 10000.
    huge[8] = huge[10] = 0x0F, huge[9] = huge[11] = 0x27;  // 10000 x 10000 pixels
    layout[3] = 4, layout[65] = 2;                          // two planes of 4 bits
    deep_ilbm[28] = 12;
    const struct {
        const char* name;
        Bytes bytes;
        PictureFormat format;
        std::string message;  // after the path
    } cases[] = {
        {"cut.pcx", Bytes(pcx.begin(), pcx.begin() + 300), PictureFormat::Pcx, ": the picture data ends early"},
        {"huge.pcx", huge, PictureFormat::Pcx, " is too large: 10000 x 10000 pixels"},
        {"layout.pcx", layout, PictureFormat::Pcx, " is a kind of PCX file that cannot be read"},
        {"cut.lbm", Bytes(lbm.begin(), lbm.begin() + long(lbm.size() / 2)), PictureFormat::Ilbm, ": the picture data ends early"},
        {"deep12.lbm", deep_ilbm, PictureFormat::Ilbm, " is a kind of IFF file that cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        write_file(path, c.bytes);
        // All the cases load into the same window, so each also shows that the refusal before it
        // left the window usable.
        EXPECT_EQ(load_picture(&import_window(), path.c_str(), c.format, load_palette), 1);
        EXPECT_EQ(shown(), (c.message.empty() ? "Could not read " + path : path + c.message) + "\n");
        expect_closed_and_released(import_window());
    }
}

// Under another extension a picture loads as its signature shows; a file
// whose bytes say nothing asks which kind it is, and is read as answered.
TEST_F(LoadingTest, OtherExtensionsAskWhichKindOfFileItIs) {
    const Picture p = test_picture(13, 5, 16);
    const std::string path = file("PIC.TIF");
    // A PCX under a .TIF name. No answer is scripted for this load, so it must recognise the
    // signature by itself.
    netpbm_file(p, "ppmtopcx", path);
    ASSERT_EQ(load_through_requester(import_window(), path), 0) << shown();
    EXPECT_TRUE(loaded_colours(import_window()) == p.rgb());

    const std::string unknown = file("NOTES.TIF");
    write_file(unknown, Bytes(40, 'x'));
    const std::string question = "Which kind of graphics file is NOTES.TIF?";
    // The answer is the button's position, 0 for LBM and 1 for PCX. Neither reader can use the
    // file, but their messages differ, and that shows which one was called.
    for (const int which : {0, 1}) {
        EXPECT_EQ(load_through_requester(import_window(), unknown, answer(question, " LBM ", " PCX ", which)), 1);
        EXPECT_EQ(shown(), (which == 0 ? unknown + " isn't IFF" : "Could not read " + unknown) + "\n");
        expect_closed_and_released(import_window());
    }
}

TEST_F(LoadingTest, CancellingClosesOnlyTheWindowThatWasToReceiveThePicture) {
    // Two windows are open so that the test can tell a cancelled load from a real one, which
    // closes the output window as well.
    open_with(windowarray[kSourceWindow], test_picture(6, 6, 16));
    open_with(windowarray[kOutputWindow], test_picture(5, 4, 16));
    script("key c\n");
    EXPECT_EQ(load_image(&windowarray[kSourceWindow], load_name, output_palette), 1);
    EXPECT_FALSE(windowarray[kSourceWindow].flags & WIN_OPEN);
    EXPECT_TRUE(windowarray[kOutputWindow].flags & WIN_OPEN);
    EXPECT_EQ(shown(), "You did not select a file to load\n");
}

TEST_F(LoadingTest, AnEmptySearchPatternBecomesStarDotStarAndAnotherIsKept) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"", "*.*"}, {"*.PCX", "*.PCX"}};
    for (const auto& c : cases) {
        std::strcpy(filereq_pattern, c.before);
        // Cancelling is enough here, because the pattern is settled whether or not a file is
        // chosen, and no file has to exist.
        script("key c\n");
        load_image(&import_window(), load_name, load_palette);
        EXPECT_STREQ(filereq_pattern, c.after);
    }
}

TEST_F(LoadingTest, TheFilterListsDirectoriesAndPicturesInAnyCase) {
    const struct {
        const char* name;
        uint8_t attributes;
        uint8_t listed;
    } cases[] = {
        {".", kAttrDirectory, 0},    {"..", kAttrDirectory, 1},  {"PICS", kAttrDirectory, 1},
        {"A.PCX", kAttrArchive, 1},  {"a.pcx", kAttrArchive, 1}, {"B.bbm", kAttrArchive, 1},
        {"c.LBM", kAttrArchive, 1},  {"d.Pcc", kAttrArchive, 1}, {"README", kAttrArchive, 0},
        {"E.GIF", kAttrArchive, 1},  {"F.CUT", kAttrArchive, 0}, {"G.PCX.BAK", kAttrArchive, 0},
        {"h.png", kAttrArchive, 1},  {"I.Jpg", kAttrArchive, 1}, {"j.JPEG", kAttrArchive, 1},
        {"k.bmp", kAttrArchive, 1},  {"L.WebP", kAttrArchive, 1}, {"M.TIF", kAttrArchive, 0},
    };
    // Directories are listed whatever their name, except the entry for the directory itself. For
    // files the last extension decides, so G.PCX.BAK is left out. The filter is narrower than the
    // loader: M.TIF is not listed, yet a picture under such a name loads when it is typed or
    // proposed.
    for (const auto& c : cases) EXPECT_EQ(graphics_file_filter(c.name, c.attributes), c.listed) << c.name;
}

TEST_F(LoadingTest, PicturesThatEndEarlyAreRefusedWithTheReadersMessage) {
    const Picture p = test_picture(31, 12, 16);
    // A PCX cut off in the middle of its rows.
    const std::string pcx = file("CUT.PCX");
    netpbm_file(p, "ppmtopcx", pcx);
    Bytes bytes = read_file(pcx);
    // The 128-byte header stays whole and half of what follows is kept, so the load gets past the
    // header and fails in the rows. A file of 528 bytes would shrink to 128 + 200 = 328.
    bytes.resize(128 + (bytes.size() - 128) / 2);
    write_file(pcx, bytes);
    // An ILBM whose BODY holds half the bytes its rows need; the rest of
    // them still follow it in the file.
    const std::string lbm = file("CUT.LBM");
    // Without compression the BODY length follows directly from the picture's size, so half the
    // length is certain to be too short. A row of 31 pixels takes 4 bytes in each plane; with 4
    // planes and 12 rows that is 192 bytes, halved to 96.
    netpbm_file(p, "ppmtoilbm -nocompress", lbm);
    bytes = read_file(lbm);
    const auto body = std::search(bytes.begin(), bytes.end(), std::begin("BODY"), std::end("BODY") - 1);
    ASSERT_NE(body, bytes.end());
    const size_t length_at = size_t(body - bytes.begin()) + 4;
    const uint32_t half = pictures_test::be32(bytes, length_at) / 2;
    // IFF lengths are big-endian, so the first byte takes the top 8 bits: 96 is written as 0, 0,
    // 0, 96.
    for (int i = 0; i < 4; ++i) bytes[length_at + size_t(i)] = uint8_t(half >> (24 - 8 * i));
    write_file(lbm, bytes);

    const struct {
        const std::string& path;
        PictureFormat format;
        std::string message;
    } cases[] = {{pcx, PictureFormat::Pcx, pcx + ": the picture data ends early"}, {lbm, PictureFormat::Ilbm, lbm + ": the picture data ends early"}};
    for (const auto& c : cases) {
        // Opened again on every pass, because even a load that fails has closed it by then.
        open_with(windowarray[kOutputWindow], test_picture(5, 4, 16));
        EXPECT_EQ(load_picture(&import_window(), c.path.c_str(), c.format, load_palette), 1) << c.path;
        EXPECT_EQ(shown(), c.message + "\n");
        expect_closed_and_released(import_window());
        EXPECT_FALSE(windowarray[kOutputWindow].flags & WIN_OPEN);
    }
}

TEST_F(LoadingTest, NoMemoryForTheBitmapIsReportedAndNothingIsKept) {
    const Picture p = test_picture(333, 3, 16);
    const std::string path = file("WIDE.PCX");
    netpbm_file(p, "ppmtopcx", path);
    // Made after netpbm has written the file, so that only the load meets the failure. The odd
    // width of 333 serves to single out the rows from other allocations.
    const FailingAllocator rows_fail(-1, 333);  // each row of the bitmap is 333 bytes
    EXPECT_EQ(load_picture(&import_window(), path.c_str(), PictureFormat::Pcx, load_palette), 1);
    EXPECT_EQ(shown(), "Not enough memory to load the image\n");
    expect_closed_and_released(import_window());
    EXPECT_EQ(rows_fail.live(), 0u) << "the port made for the picture is released";
}

TEST_F(LoadingTest, ALongPathArrivesWholeAndOneThatDoesNotFitIsRefused) {
    fs::path dir = dir_.path();
    while (dir.string().size() < 200) dir /= std::string(40, 'd');
    fs::create_directories(dir);
    // The directory has at least 200 characters, and the slash and the 154-character name bring
    // the path to 355 or more, while each part stays within the 255 bytes a file system allows for
    // one name.
    const std::string path = (dir / (std::string(150, 'p') + ".pcx")).string();
    ASSERT_GT(path.size(), 350u);
    netpbm_file(test_picture(7, 3, 16), "ppmtopcx", path);
    ASSERT_EQ(load_through_requester(import_window(), path), 0) << shown();
    EXPECT_EQ(std::string(load_name), path);

    char small[100] = "kept";
    // Relies on the selection left by the load just above. That path cannot fit in 100 bytes, and
    // it must be refused whole: a shortened copy could name a different file, so the buffer has to
    // keep its old text.
    EXPECT_FALSE(take_selection(small, sizeof small));
    EXPECT_STREQ(small, "kept");
    EXPECT_EQ(shown(), "That file name is too long\n");
}

// Sizes at the ends of what a picture's header can say: the largest that
// fits the signed 16-bit coordinates loads; none at all, one past, and the
// header's own largest are refused with the reader's message, and nothing is
// left open or allocated.
TEST_F(LoadingTest, HeadersAtTheSizeLimits) {
    // PCX stores its numbers low byte first and IFF high byte first. 32768 is 0x8000, so it
    // becomes 00 80 in a PCX and 80 00 in an ILBM.
    const auto put16 = [](Bytes& b, size_t at, int v, bool big_endian) {
        b[at + (big_endian ? 1 : 0)] = uint8_t(v & 0xFF);
        b[at + (big_endian ? 0 : 1)] = uint8_t(v >> 8);
    };
    const std::string pcx = file("EDGE.PCX"), lbm = file("EDGE.LBM");
    netpbm_file(test_picture(5, 3, 16), "ppmtopcx", pcx);
    netpbm_file(test_picture(5, 3, 16), "ppmtoilbm", lbm);
    const Bytes pcx_bytes = read_file(pcx), lbm_bytes = read_file(lbm);
    ASSERT_TRUE(std::equal(lbm_bytes.begin() + 12, lbm_bytes.begin() + 16, "BMHD")) << "w and h at 20 and 22";

    const struct {
        const char* name;
        PictureFormat format;
        int width, height;  // as the header says
        std::string message;  // after the path
    } refused[] = {
        {"PCX 0 x 0", PictureFormat::Pcx, 0, 0, " has a bad header"},
        {"PCX 32768 x 1", PictureFormat::Pcx, 32768, 1, " has a bad header"},
        {"PCX 1 x 32768", PictureFormat::Pcx, 1, 32768, " has a bad header"},
        {"PCX 65535 x 65535", PictureFormat::Pcx, 65535, 65535, " has a bad header"},
        {"ILBM 0 x 0", PictureFormat::Ilbm, 0, 0, " has a BMHD of no pixels"},
        {"ILBM 7 x 0", PictureFormat::Ilbm, 7, 0, " has a BMHD of no pixels"},
        {"ILBM 32768 x 1", PictureFormat::Ilbm, 32768, 1, " is too large: 32768 x 1 pixels"},
        {"ILBM 65535 x 65535", PictureFormat::Ilbm, 65535, 65535, " is too large: 65535 x 65535 pixels"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const bool is_pcx = c.format == PictureFormat::Pcx;
        const std::string& path = is_pcx ? pcx : lbm;
        // A fresh copy for each case, so that no earlier patch remains in it.
        Bytes bytes = is_pcx ? pcx_bytes : lbm_bytes;
        if (is_pcx) {
            // xmin, ymin 1 and xmax, ymax = xmin + size - 1 (0 x 0: the right edge left of the left one).
            put16(bytes, 4, 1, false), put16(bytes, 6, 1, false);
            // With the left and top edges at 1, the far edge equals the size: 32768 - 1 + 1 =
            // 32768. Starting at 1 also lets a size of 0 be written as an edge of 0, where a start
            // at 0 would need -1.
            put16(bytes, 8, c.width, false), put16(bytes, 10, c.height, false);
        } else {
            put16(bytes, 20, c.width, true), put16(bytes, 22, c.height, true);
        }
        write_file(path, bytes);
        open_with(windowarray[kOutputWindow], test_picture(5, 4, 16));
        EXPECT_EQ(load_picture(&import_window(), path.c_str(), c.format, load_palette), 1);
        EXPECT_EQ(shown(), path + c.message + "\n");
        expect_closed_and_released(import_window());
        EXPECT_FALSE(windowarray[kOutputWindow].flags & WIN_OPEN) << "the windows were closed for the load";
        EXPECT_TRUE(read_file(path) == bytes) << "the file is left as it was";
    }

    // The largest that fits, as netpbm writes it.
    const struct {
        const char* name;
        const char* converter;
        PictureFormat format;
        int width, height;
    } loaded[] = {
        {"PCX 32767 x 1", "ppmtopcx", PictureFormat::Pcx, 32767, 1},
        {"ILBM 1 x 32767", "ppmtoilbm", PictureFormat::Ilbm, 1, 32767},
    };
    for (const auto& c : loaded) {
        SCOPED_TRACE(c.name);
        const Picture p = test_picture(c.width, c.height, 16);
        const std::string path = file(c.format == PictureFormat::Pcx ? "LONG.PCX" : "TALL.LBM");
        netpbm_file(p, c.converter, path);
        ASSERT_EQ(load_picture(&import_window(), path.c_str(), c.format, load_palette), 0) << shown();
        EXPECT_TRUE(loaded_colours(import_window()) == p.rgb()) << "every pixel in its colour";
        close_window(&import_window());
    }
}

}  // namespace
