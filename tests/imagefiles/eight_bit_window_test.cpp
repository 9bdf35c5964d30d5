// A window of the 256-colour display saved and loaded again: every one of
// its eight bits goes into the file, and the window's own colours with them.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>

#include "front_end_session.h"
#include "gridding/color_analysis.h"
#include "imagefiles/iff.h"
#include "imagefiles/image_saving.h"
#include "imagefiles/pcx.h"

namespace {

using namespace front_end_test;

class EightBitWindowTest : public FrontEndTest {
protected:
    static void SetUpTestSuite() { setenv("METAPARM", "-e:8;", 1); }
};

// The colour of each pixel through a colour table of RGB bytes.
Bytes through(const Picture& p, const uint8_t* rgb) {
    Bytes out;
    for (int i : p.indices) out.insert(out.end(), rgb + 3 * i, rgb + 3 * i + 3);
    return out;
}

TEST_F(EightBitWindowTest, IlbmAndPcxCarryAllEightBitsAndTheWindowsColours) {
    ASSERT_EQ(thebitmap->pixBits, 8);
    ASSERT_EQ(thebitmap->pixPlanes, 1);
    const Picture p = test_picture(29, 19, 256);
    Window& chart = windowarray[kOutputWindow];
    open_with(chart, p);

    const std::string lbm = file("CHART.LBM"), pcx = file("CHART.PCX");
    ASSERT_EQ(save_picture(&chart, p.palette.data(), lbm.c_str(), PictureFormat::Ilbm), 0) << shown();
    ASSERT_EQ(save_picture(&chart, p.palette.data(), pcx.c_str(), PictureFormat::Pcx), 0) << shown();

    // ILBM: 8 planes; the colour map starts with the window's 16 colours.
    const Bytes l = read_file(lbm);
    ASSERT_GT(l.size(), 48u + 48 + 768);
    EXPECT_EQ(l[12 + 8 + 8], 8) << "planes";
    const uint8_t* cmap = &l[12 + 8 + 20 + 8];
    Bytes first16(cmap, cmap + 48);
    Bytes wanted16;
    for (int i = 0; i < 16; ++i) {
        const _palData& c = p.palette[size_t(i)];
        wanted16.insert(wanted16.end(), {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)});
    }
    EXPECT_TRUE(first16 == wanted16) << "ILBM colours";
    ASSERT_EQ(run("ilbmtoppm " + lbm + " >" + lbm + ".ppm"), 0);
    EXPECT_TRUE(read_ppm(lbm + ".ppm").pixels == through(p, cmap)) << "ilbmtoppm sees every index";

    // PCX: 8 bits in one plane; the 16 header colours are the window's,
    // and the 256 at the end carry them too.
    const Bytes x = read_file(pcx);
    ASSERT_GT(x.size(), 128u + 769);
    EXPECT_EQ(x[3], 8) << "bits per pixel";
    EXPECT_EQ(x[65], 1) << "planes";
    EXPECT_TRUE(Bytes(x.begin() + 16, x.begin() + 64) == wanted16) << "PCX colours";
    const uint8_t* vga = &x[x.size() - 768];
    ASSERT_EQ(run("pcxtoppm " + pcx + " >" + pcx + ".ppm"), 0);
    EXPECT_TRUE(read_ppm(pcx + ".ppm").pixels == through(p, vga)) << "pcxtoppm sees every index";

    for (const auto& [path, format] : {std::pair{lbm, PictureFormat::Ilbm}, std::pair{pcx, PictureFormat::Pcx}}) {
        Window& w = windowarray[kImportWindow];
        ASSERT_EQ(load_picture(&w, path.c_str(), format, load_palette), 0) << shown();
        EXPECT_EQ(window_pixels(w), p.indices) << path;
        for (int i = 0; i < 16; ++i) EXPECT_EQ(load_palette[i].palGreen, p.palette[size_t(i)].palGreen) << path << " " << i;
    }
    EXPECT_EQ(shown(), "");
}

// netpbm's 8-bit files of 200 colours: the import window shows exactly the
// colours netpbm reads from them, with all of them in load_palette and on
// the display; saved again, netpbm and ImageMagick read our files back with
// the same pixels.
TEST_F(EightBitWindowTest, EightBitPicturesBringAllTheirColoursAndKeepThemWhenSaved) {
    const Picture p = test_picture(41, 23, 200);
    struct Case {
        const char* converter;
        const char* name;
        PictureFormat format;
        const char* netpbm_reader;
    };
    const Case cases[] = {
        {"ppmtoilbm -maxplanes 8", "NETPBM.LBM", PictureFormat::Ilbm, "ilbmtoppm"},
        {"ppmtoilbm -maxplanes 8 -nocompress", "PLAIN.LBM", PictureFormat::Ilbm, "ilbmtoppm"},
        {"ppmtopcx", "NETPBM.PCX", PictureFormat::Pcx, "pcxtoppm"},
    };
    Window& w = windowarray[kImportWindow];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.converter);
        const std::string path = file(c.name);
        netpbm_file(p, c.converter, path);
        std::fill(std::begin(load_palette), std::end(load_palette), _palData{0x1111, 0x2222, 0x3333});
        ASSERT_EQ(load_picture(&w, path.c_str(), c.format, load_palette), 0) << shown();
        const support::RgbImage theirs = support::DecodeWithNetpbm(c.netpbm_reader, path);
        // The window's pixels through load_palette.
        const Bytes shown_rgb =
            Picture{p.width, p.height, window_pixels(w), {std::begin(load_palette), std::end(load_palette)}}.rgb();
        EXPECT_TRUE(shown_rgb == theirs.pixels) << "netpbm's colours";
        EXPECT_TRUE(shown_rgb == p.rgb());

        // The analysis shows the picture's own palette, all 256 entries.
        guess_impconfig();
        _palData shown_colours[256];
        read_palette(shown_colours, 0, 255);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(std::memcmp(&shown_colours[i], &load_palette[i], sizeof(_palData)), 0) << "display entry " << i;
    }

    // The window's palette goes into our files whole, not what the readers
    // left behind.
    std::memset(PCXVgaPalette, 0, sizeof PCXVgaPalette);
    std::memset(IFF_info.colormap, 0, sizeof IFF_info.colormap);
    for (const auto& [name, format, reader] : {std::tuple{"OURS.PCX", PictureFormat::Pcx, "pcxtoppm"},
                                              std::tuple{"OURS.LBM", PictureFormat::Ilbm, "ilbmtoppm"}}) {
        SCOPED_TRACE(name);
        const std::string path = file(name);
        ASSERT_EQ(save_picture(&w, load_palette, path.c_str(), format), 0) << shown();
        EXPECT_TRUE(support::DecodeWithNetpbm(reader, path).pixels == p.rgb()) << reader;
        ASSERT_EQ(run("convert " + path + " -depth 8 rgb:" + path + ".rgb"), 0);
        EXPECT_TRUE(read_file(path + ".rgb") == p.rgb()) << "ImageMagick";
    }
    EXPECT_EQ(shown(), "");
}

}  // namespace
