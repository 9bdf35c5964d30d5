// The output dialog driven as a user drives it: scripted clicks and keys on
// the headless display (640 x 480, where the 320 x 200 form is shown twice
// as large, 40 rows down), the screen looked at in shots.
#include "chart/output_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "model/out_config.h"
#include "model/shared_state.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

namespace {

using support::script;

// The form's places, in its own 320 x 200 coordinates (left, top).
struct At {
    int x, y;
};
constexpr At kFillColors{30, 12};
// Places 20 toggles in three columns of 7, 6 and 7, with rows 13 form pixels apart. For example,
// toggle 16 is the fourth of the last column, so its top is 34 + 13 * 3 = 73 and its left edge
// 102.
At color_toggle(int k) {
    if (k < 7) return {28, 34 + 13 * k};
    if (k < 13) return {65, 34 + 13 * (k - 7)};
    return {102, 34 + 13 * (k - 13)};
}
constexpr At kGridRules{16, 135}, kSymbols{138, 62}, kNumeric{138, 74}, kEdgesOnly{138, 86};
constexpr At kColorbars{138, 103}, kDotted{138, 117}, kGridLines{138, 131}, kNumbering{138, 145};
constexpr At kOk{166, 162}, kSquareY{174, 39};

// At factor 2 the form covers 640 x 400, which fills the width of the display and leaves 80 rows,
// half of them above the form. That is why screen_y adds an offset and screen_x does not.
constexpr int kFactor = 2, kTop = 40;
int screen_x(int x) { return kFactor * x; }
int screen_y(int y) { return kTop + kFactor * y; }

// The default offset hits the middle of a 9 x 7 toggle; larger targets pass their own. For
// kFillColors, 30 + 4 and 12 + 3 become the screen point 68, 70.
std::string click(At at, int dx = 4, int dy = 3) {
    return "click " + std::to_string(screen_x(at.x + dx)) + " " + std::to_string(screen_y(at.y + dy)) + "\n";
}
// A number field chosen by its key, then typed into; the line editor drops
// what is queued when it starts, hence the pause.
std::string type_into(const std::string& chosen, const std::string& text) {
    // This Enter ends the number field and leaves the dialog open, so more lines can follow. An
    // Enter pressed with no field being edited is what closes the dialog with OK.
    return chosen + "wait 5\ntype " + text + "\nkey Enter\n";
}

// Palette components have 16 bits and the PNG has 8, so the high byte is compared: 0x3400 becomes
// 0x34.
support::Rgb rgb(const _palData& c) {
    return {static_cast<uint8_t>(c.palRed >> 8), static_cast<uint8_t>(c.palGreen >> 8),
            static_cast<uint8_t>(c.palBlue >> 8)};
}

// Each test sets the shared settings, hands a whole script to run, and then looks at the globals
// and at the shots the script took on its way. Since the dialog works on globals, the fixture
// saves the settings before a test and puts them back after it.
class OutputDialog : public support::ScreenSession {
protected:
    support::TempDir dir;

    void SetUp() override {
        ScreenSession::SetUp();
        saved_config_ = out_config;
        saved_output_ = output;
        std::copy(std::begin(default_palette), std::end(default_palette), output_palette);
        // A known value for the first swatch. The other entries stay equal to default_palette,
        // which lets a test compare those with either table.
        output_palette[2] = {0x1200, 0x3400, 0x5600};
        output.stitch_size_x = output.stitch_size_y = 8;
        output.grid_lines = 1;
        colormap.count = 6;
        // Sends the dialog's messages to stderr, where run captures them and can return them as
        // text.
        messages_on_stderr = true;
    }
    void TearDown() override {
        messages_on_stderr = false;
        out_config = saved_config_;
        output = saved_output_;
        ScreenSession::TearDown();
    }

    // Runs the dialog on the script; what its checks reported.
    std::string run(const std::string& lines, uint8_t answer) {
        // The script has to be queued first, because set_outconfig returns once the dialog is
        // closed. It must therefore end in OK, which answers 0, or Cancel, which answers 1.
        script(lines);
        ::testing::internal::CaptureStderr();
        // An EXPECT, so that a wrong answer still reaches the line that ends the capture; an
        // ASSERT could not be used in a function that returns a string.
        EXPECT_EQ(set_outconfig(), answer);
        return ::testing::internal::GetCapturedStderr();
    }
    // The pointer is first moved to the bottom right corner, below the form's last row at 439, so
    // that it does not cover what the shot is to show.
    std::string shot(const std::string& name) const { return "move 639 479\nshot " + dir.file(name) + "\n"; }
    // A shot of the screen as the dialog left it.
    support::RgbImage shot_now(const std::string& name) {
        script(shot(name));
        // No dialog is open to work through the queued lines, so these calls do it. The shot must
        // be on disk before read opens it.
        for (int i = 0; i < 4; ++i) get_event_pt();
        return read(name);
    }
    support::RgbImage read(const std::string& name) const {
        return support::read_png(dir.file(name));
    }

    // The 9 x 7 image at a place as '#' light, '.' dark and '?' anything
    // else, one character per pixel of the form (factor x factor on screen).
    static std::string art(const support::RgbImage& s, At at) {
        const support::Rgb light = rgb(output_palette[15]), dark = rgb(output_palette[0]);
        std::string rows;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                char c = '?';
                const support::Rgb first = s.at(screen_x(at.x + x), screen_y(at.y + y));
                bool same = true;
                // Walks the 2 x 2 block of screen pixels behind one form pixel: i = 0 to 3 gives
                // the offsets 0,0 then 1,0 then 0,1 then 1,1. A block that is not of one colour
                // stays '?', which catches drawing that is off by a single screen pixel.
                for (int i = 0; i < kFactor * kFactor; ++i)
                    same = same && s.at(screen_x(at.x + x) + i % kFactor, screen_y(at.y + y) + i / kFactor) == first;
                if (same && first == light) c = '#';
                if (same && first == dark) c = '.';
                rows += c;
            }
            // The line end makes every row ten characters long; outline and the icon checks index
            // with y * 10 + x because of it.
            rows += '\n';
        }
        return rows;
    }
    // Asks for a whole frame, something light inside it and no foreign colour, without fixing the
    // shape of the tick itself.
    static bool ticked(const support::RgbImage& s, At at) {
        const std::string a = art(s, at);
        return a != kEmptyBox && a.find('?') == std::string::npos && outline(a);
    }
    static bool outline(const std::string& a) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                if ((y == 0 || y == 6 || x == 0 || x == 8) && a[y * 10 + x] != '#') return false;
        return true;
    }
    static inline const std::string kEmptyBox =
        "#########\n#.......#\n#.......#\n#.......#\n#.......#\n#.......#\n#########\n";

private:
    OutConfig saved_config_{};
    Dimensions saved_output_{};
};

TEST_F(OutputDialog, ScalesTheFormByTheLargestWholeFactorThatFitsCentred) {
    struct Case {
        int16_t width, height, factor, left, top;
    };
    // The tighter direction decides the factor, and the rest is split evenly. For 736 x 1008 the
    // width allows 2 and the height 5, so the factor is 2, left is (736 - 640) / 2 = 48 and top is
    // (1008 - 400) / 2 = 304.
    for (const Case& c : {Case{320, 200, 1, 0, 0}, Case{640, 480, 2, 0, 40}, Case{640, 350, 1, 160, 75},
                          Case{640, 200, 1, 160, 0}, Case{736, 1008, 2, 48, 304}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const OutputFormScale s = output_form_scale(c.width, c.height);
        EXPECT_EQ(s.factor, c.factor);
        EXPECT_EQ(s.left, c.left);
        EXPECT_EQ(s.top, c.top);
    }
}

TEST_F(OutputDialog, ShowsTogglesSwatchesAndTextsWhereTheLayoutPutsThem) {
    out_config.fill_colors = 1;
    out_config.symbols = 0;
    out_config.color_on[0] = 1;
    out_config.color_on[7] = 0;
    out_config.color_on[19] = 0;
    // The shot comes before the key, while the form is still open; "c" then cancels, hence the
    // answer 1.
    run(shot("form.png") + "key c\n", 1);
    const support::RgbImage s = read("form.png");
    const support::Rgb light = rgb(output_palette[15]), dark = rgb(output_palette[0]);

    EXPECT_TRUE(ticked(s, kFillColors)) << art(s, kFillColors);
    EXPECT_EQ(art(s, kSymbols), kEmptyBox);
    EXPECT_TRUE(ticked(s, color_toggle(0)));
    EXPECT_EQ(art(s, color_toggle(7)), kEmptyBox);
    EXPECT_EQ(art(s, color_toggle(19)), kEmptyBox);
    // The shadow frame around a toggle, two pixels out.
    EXPECT_EQ(s.at(screen_x(kSymbols.x) - 2, screen_y(kSymbols.y) + 5), light);

    // Swatches 18 form pixels left of their toggles, in the output palette's
    // colours, framed; the last toggle has none.
    EXPECT_EQ(s.at(screen_x(28 - 18 + 4), screen_y(34 + 3)), rgb(output_palette[2]));
    // A swatch shows the palette entry two above its toggle's number: toggle 0 shows entry 2,
    // toggle 7 entry 9.
    EXPECT_EQ(s.at(screen_x(65 - 18 + 4), screen_y(34 + 3)), rgb(default_palette[9]));
    EXPECT_EQ(s.at(screen_x(28 - 18) - 2, screen_y(34 + 3)), light);
    EXPECT_EQ(s.at(screen_x(102 - 18 + 4), screen_y(34 + 13 * 6 + 3)), dark) << "no swatch for colour 19";

    // Light letters on the lines the texts stand on, nothing just below.
    struct Line {
        const char* text;
        int x, baseline;
    };
    for (const Line& l : {Line{"Colors", 30 + 8 + 5, 12 + 11}, Line{"Grid Size", 216 - 35, 15 - 4},
                          Line{"Rule Spacing", 16, 164 - 4}}) {
        int inked = 0, below = 0;
        // The last screen row of the baseline's form row. For "Colors", baseline 23 gives 40 + 2 *
        // 24 - 1 = 87.
        const int bottom = screen_y(l.baseline + 1) - 1;
        for (int x = screen_x(l.x); x < screen_x(l.x) + cX * static_cast<int>(std::strlen(l.text)); ++x) {
            for (int y = bottom - cY + 1; y <= bottom; ++y) inked += s.at(x, y) == light;
            below += s.at(x, bottom + 1) == light;
        }
        // A threshold instead of exact glyphs: "Colors" needs more than 24 light pixels in its six
        // character cells.
        EXPECT_GT(inked, 4 * static_cast<int>(std::strlen(l.text))) << l.text;
        EXPECT_EQ(below, 0) << l.text;
    }
}

TEST_F(OutputDialog, TogglesFlipByClickAndByKey) {
    out_config = OutConfig{};
    for (int k = 0; k < 16; ++k) out_config.color_on[k] = 1;
    out_config.fill_colors = out_config.grid_rules = 1;
    out_config.rule_x = out_config.rule_y = 10;
    const std::string keys = "key o\nkey n\nkey s\nkey a\nkey d\nkey g\nkey O\n";
    EXPECT_EQ(run(click(kFillColors) + click(color_toggle(2)) + click(color_toggle(16)) + keys + click(kDotted) +
                      shot("flipped.png") + "key Enter\n",
                  0),
              "");
    // Starts from the same empty settings as the test, so fields that no toggle touches are
    // compared too. Fill colors and grid rules began at 1 and are expected back at 0.
    OutConfig want{};
    for (int k = 0; k < 16; ++k) want.color_on[k] = k != 2;
    want.color_on[16] = 1;
    want.symbols = want.numeric = want.edges_only = want.colorbars = 1;
    want.rule_x = want.rule_y = 10;
    EXPECT_EQ(std::memcmp(&out_config, &want, sizeof want), 0);
    // The grid lines setting lives in output, so the memcmp above does not cover it.
    EXPECT_EQ(output.grid_lines, 0);

    const support::RgbImage s = read("flipped.png");
    EXPECT_EQ(art(s, kFillColors), kEmptyBox);
    EXPECT_EQ(art(s, color_toggle(2)), kEmptyBox);
    EXPECT_TRUE(ticked(s, color_toggle(16)));
    for (At at : {kSymbols, kNumeric, kEdgesOnly, kColorbars}) EXPECT_TRUE(ticked(s, at)) << art(s, at);
    for (At at : {kDotted, kGridRules, kGridLines}) EXPECT_EQ(art(s, at), kEmptyBox);
}

TEST_F(OutputDialog, NumberingCyclesThroughItsIcons) {
    out_config.numbering = 1;
    // Counts on from 1: key to 2, click to 3, key to 0, key to 1, and two more keys to the 3 that
    // OK stores.
    EXPECT_EQ(run(shot("1.png") + "key r\n" + shot("2.png") + click(kNumbering) + shot("3.png") + "key r\n" +
                      shot("0.png") + "key r\n" + shot("1again.png") + "key r\nkey r\nkey Enter\n",
                  0),
              "");
    EXPECT_EQ(out_config.numbering, 3);

    EXPECT_EQ(art(read("0.png"), kNumbering), kEmptyBox);
    const std::string icons[] = {art(read("1.png"), kNumbering), art(read("2.png"), kNumbering),
                                 art(read("3.png"), kNumbering)};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE("mode " + std::to_string(m + 1) + "\n" + icons[m]);
        EXPECT_EQ(icons[m].find('?'), std::string::npos);
        EXPECT_NE(icons[m], kEmptyBox);
        // The wrap-around compares 1 with 2, 2 with 3 and 3 with 1, so all three icons must
        // differ.
        EXPECT_NE(icons[m], icons[(m + 1) % 3]);
        for (int y = 0; y < 7; ++y) EXPECT_EQ(icons[m][y * 10 + 8], '.') << "nothing of the box is left";
    }
    EXPECT_EQ(art(read("1again.png"), kNumbering), icons[0]);
}

TEST_F(OutputDialog, NumberFieldsTakeWhatIsTyped) {
    out_config.rule_x = out_config.rule_y = 10;
    out_config.numbering = 1;
    // Lower and upper case keys choose different fields: "x" the square's width, "X" the rule
    // spacing. Typing overwrites from the left, so "0" turns the "10" of the last field into "00".
    EXPECT_EQ(run(type_into("key x\n", "12") + type_into(click(kSquareY, 10, 4), "3") +
                      type_into("key X\n", "3004") + type_into("key Y\n", "0") + click(kOk, 20, 7),
                  0),
              "");
    EXPECT_EQ(output.stitch_size_x, 12);
    EXPECT_EQ(output.stitch_size_y, 3) << "typed over the 8 of \"8 \"";
    // 304 is stored as its remainder modulo 256, which is 48.
    EXPECT_EQ(out_config.rule_x, 48) << "three characters at most, the last replaced: 304";
    EXPECT_EQ(out_config.rule_y, 1) << "\"00\"";
    EXPECT_EQ(output.grid_lines, 1);
    EXPECT_EQ(out_config.numbering, 1);
}

TEST_F(OutputDialog, CancelTheSharedKeyCStoresNothing) {
    out_config.fill_colors = 1;
    out_config.symbols = 0;
    out_config.numbering = 1;
    const OutConfig before = out_config;
    EXPECT_EQ(run(click(kFillColors) + "key o\n" + type_into("key x\n", "99") + "key r\nkey c\n", 1), "");
    EXPECT_EQ(std::memcmp(&out_config, &before, sizeof before), 0);
    EXPECT_EQ(output.stitch_size_x, 8);
    EXPECT_EQ(restore_screen, 1) << "the main loop redraws the screen";
    // The click had switched fill colors off. Had "c" flipped the toggle as well, it would be
    // ticked again here.
    EXPECT_EQ(art(shot_now("cancelled.png"), kFillColors), kEmptyBox) << "\"c\" went to Cancel alone";

    // The next opening starts from the settings again.
    run(shot("again.png") + "key c\n", 1);
    const support::RgbImage again = read("again.png");
    EXPECT_TRUE(ticked(again, kFillColors));
    EXPECT_EQ(art(again, kSymbols), kEmptyBox);
}

TEST_F(OutputDialog, OkRunsTheChecksAndTheNextOpeningShowsTheirResult) {
    out_config.numbering = 2;
    out_config.symbols = 0;
    // A failed check does not keep the dialog open: the answer is still 0 and the width of 3 is
    // stored, while the numbering is switched off.
    EXPECT_EQ(run(type_into("key x\n", "3") + "key Enter\n", 0), "Grid is too small for row/column numbers\n");
    EXPECT_EQ(out_config.numbering, 0);
    EXPECT_EQ(output.stitch_size_x, 3);

    run(shot("again.png") + "key c\n", 1);
    EXPECT_EQ(art(read("again.png"), kNumbering), kEmptyBox);
}

}  // namespace
