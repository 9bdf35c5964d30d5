// The symbol selection screen driven as a user drives it (scripted clicks and
// keys on the headless display, the screen's pixels looked at), and the
// table drawn for the printout into a port of its own.
#include "chart/symbol_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "chart/vekfont.h"
#include "model/shared_state.h"
#include "platform/graphics/pointer.h"
#include "support/screen_session.h"
#include "toolkit/local_bits.h"

namespace {

using support::screen_pixel;
using support::script;

// On the 640 x 480 screen the 33 x 7 cells of 9 x 7 pixels for six colours
// are centred at (171, 215) to (468, 264); the choice cells start one cell
// in and one down, at (180, 222).
constexpr int kCount = 6;
constexpr int kLeft = 171, kTop = 215, kRight = 468, kBottom = 264;
constexpr int kChoiceLeft = kLeft + 9, kChoiceTop = kTop + 7;
constexpr int kLight = 15, kDark = 0;

// The middle of the cell of symbol s (-1: none) in kept colour k's row.
int cell_x(int s) { return kChoiceLeft + (s + 1) * 9 + 4; }
int cell_y(int k) { return kChoiceTop + 7 * k + 3; }
std::string at(const char* what, int x, int y) {
    return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
std::string choose(int k, int s) { return at("click", cell_x(s), cell_y(k)); }
// OK spans (180, 272) to (212, 288), Cancel (404, 272) to (468, 288).
const std::string kClickOk = at("click", 196, 280);
const std::string kClickCancel = at("click", 436, 280);

std::vector<int8_t> symbols() { return {std::begin(symbol_map), std::end(symbol_map)}; }

class SymbolSelection : public support::ScreenSession {
protected:
    std::vector<int8_t> start_map;

    void SetUp() override {
        ScreenSession::SetUp();
        ASSERT_EQ(image_to_bitmap(&symbols_image, &symbols_font), 0);
        // Kept colours of the standard palette's middle entries: white and
        // black stay the lightest and darkest.
        std::copy(std::begin(default_palette), std::end(default_palette), output_palette);
        output_palette[1] = default_palette[7];
        colormap.count = kCount;
        for (int k = 0; k < kSymbolMapSize; ++k) symbol_map[k] = static_cast<int8_t>(k);
        start_map = symbols();
    }
    void TearDown() override {
        free_localbits(&symbols_font.bitmap);
        ScreenSession::TearDown();
    }
};

// Grid lines, symbols over their columns, swatches and a mark in each row.
void expect_table(const std::function<int(int, int)>& pixel) {
    EXPECT_EQ(pixel(kLeft, kTop), kLight);
    EXPECT_EQ(pixel(kRight, kBottom), kLight);
    EXPECT_EQ(pixel(kChoiceLeft, cell_y(3)), kLight);
    EXPECT_EQ(pixel(kLeft - 1, cell_y(3)), kDark);
    EXPECT_EQ(pixel(kRight + 1, cell_y(3)), kDark);
    EXPECT_EQ(pixel(kLeft + 4, kTop + 3), kDark) << "the corner cell stays empty";
    // Symbol 0 (".###." on top) in column 2, symbol 30 ("#####" across its
    // middle) in the last column, each 2 pixels in and 1 down.
    const int first = kLeft + 2 * 9 + 2, last = kLeft + 32 * 9 + 2;
    EXPECT_EQ(pixel(first, kTop + 1), kDark);
    EXPECT_EQ(pixel(first + 1, kTop + 1), kLight);
    EXPECT_EQ(pixel(first, kTop + 2), kLight);
    for (int x = last; x < last + 5; ++x) EXPECT_EQ(pixel(x, kTop + 3), kLight) << x;
    EXPECT_EQ(pixel(last, kTop + 2), kDark);
    for (int k = 0; k < kCount; ++k) {
        SCOPED_TRACE("kept colour " + std::to_string(k));
        EXPECT_EQ(pixel(kLeft + 1, kChoiceTop + 7 * k + 1), kept_color_index(k));
        EXPECT_EQ(pixel(kLeft + 8, kChoiceTop + 7 * k + 6), kept_color_index(k));
        EXPECT_EQ(pixel(cell_x(symbol_map[k]), cell_y(k)), kLight) << "mark";
        EXPECT_EQ(pixel(cell_x(symbol_map[k]) + 9, cell_y(k)), kDark);
    }
}

TEST_F(SymbolSelection, ShowsTheTableCentredWithButtonsAndTitle) {
    symbol_map[4] = -1;
    script(kClickOk);
    EXPECT_EQ(select_symbols(0), 0);
    expect_table(support::screen_pixel);
    EXPECT_EQ(screen_pixel(cell_x(-1), cell_y(4)), kLight);
    EXPECT_EQ(screen_pixel(cell_x(4), cell_y(4)), kDark);
    // Button frames below the table, their texts inside.
    EXPECT_EQ(screen_pixel(180, 272), kLight);
    EXPECT_EQ(screen_pixel(212, 288), kLight);
    EXPECT_EQ(screen_pixel(404, 272), kLight);
    EXPECT_EQ(screen_pixel(468, 288), kLight);
    const auto ink = [](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += screen_pixel(x, y) == kLight;
        return n;
    };
    EXPECT_GT(ink(188, 277, 203, 284), 10) << "OK";
    EXPECT_GT(ink(412, 277, 459, 284), 20) << "Cancel";
    // "Symbol Selection" centred on x 319, two clear rows above the table's top line.
    EXPECT_GT(ink(255, 205, 382, 212), 60);
    EXPECT_EQ(ink(0, 205, 254, 212) + ink(383, 205, 639, 212), 0);
    EXPECT_EQ(ink(255, 197, 382, 204), 0);
    EXPECT_EQ(ink(255, 213, 382, 214), 0);

    EXPECT_EQ(restore_screen, 1);
    EXPECT_EQ(CurrentPort(), theport);
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(theport->pnColor, 15);
    EXPECT_EQ(theport->bkColor, 0);
}

TEST_F(SymbolSelection, ClicksMoveTheMarkAndOkKeepsTheChoice) {
    script(choose(2, 7) +            // colour 2: symbol 7
           choose(0, -1) +           // colour 0: no symbol
           choose(5, 5) +            // the marked cell: stays marked
           choose(3, 30) + choose(3, 12) +  // the later click counts
           at("click", kLeft + 4, cell_y(1)) +     // a swatch
           at("click", kRight, cell_y(1)) +        // the right edge: no 32nd symbol
           at("click", cell_x(9), kBottom) +       // the bottom edge: no colour 6
           at("click", 300, 400) + kClickOk);
    EXPECT_EQ(select_symbols(0), 0);
    std::vector<int8_t> expected = start_map;
    expected[2] = 7;
    expected[0] = -1;
    expected[3] = 12;
    EXPECT_EQ(symbols(), expected);
    for (const auto& [k, s] : std::vector<std::pair<int, int>>{{2, 7}, {0, -1}, {5, 5}, {3, 12}}) {
        EXPECT_EQ(screen_pixel(cell_x(s), cell_y(k)), kLight) << "new mark " << k;
        EXPECT_EQ(screen_pixel(cell_x(s) - 3, cell_y(k) - 2), kLight) << "filled " << k;
    }
    for (const auto& [k, s] : std::vector<std::pair<int, int>>{{2, 2}, {0, 0}, {3, 3}, {3, 30}})
        EXPECT_EQ(screen_pixel(cell_x(s), cell_y(k)), kDark) << "old mark " << k << " " << s;
    EXPECT_EQ(screen_pixel(cell_x(1), cell_y(1)), kLight);
}

TEST_F(SymbolSelection, KeysAndButtonsEndTheScreen) {
    struct Case {
        std::string ending;
        uint8_t answer;
    };
    for (const Case& c : {Case{kClickOk, 0}, Case{"key Enter\n", 0}, Case{kClickCancel, 1}, Case{"key c\n", 1},
                          Case{"key C\n", 1}, Case{"key Esc\n", 1}}) {
        SCOPED_TRACE(c.ending);
        std::copy(start_map.begin(), start_map.end(), symbol_map);
        script(choose(1, 20) + choose(4, -1) + "type xq\n" + c.ending);
        EXPECT_EQ(select_symbols(0), c.answer);
        std::vector<int8_t> expected = start_map;
        if (c.answer == 0) expected[1] = 20, expected[4] = -1;
        EXPECT_EQ(symbols(), expected);
    }
}

TEST_F(SymbolSelection, TheEndingPressIsNotLeftForTheMainLoop) {
    script(at("move", 196, 280) + "press left\nwait 200\nrelease left\n");
    EXPECT_EQ(select_symbols(0), 0);
    EXPECT_FALSE(evnt.eventState & kButtonLeft);
}

TEST_F(SymbolSelection, ThreeColoursMakeFourRows) {
    colormap.count = 3;
    // 4 rows of 7: the table is 28 high, from y 225 to 253.
    // Where colour 3's row would be; OK moves up with the table's bottom.
    script(at("click", cell_x(8), 253 + 5) + at("click", 196, 269));
    EXPECT_EQ(select_symbols(0), 0);
    EXPECT_EQ(symbols(), start_map);
    EXPECT_EQ(screen_pixel(kLeft, 225), kLight);
    EXPECT_EQ(screen_pixel(kLeft + 4, 224), kDark);
    EXPECT_EQ(screen_pixel(kLeft + 4, 253), kLight);
    EXPECT_EQ(screen_pixel(kLeft + 4, 254), kDark);
    EXPECT_EQ(screen_pixel(kLeft + 4, 250), kept_color_index(2));
}

TEST_F(SymbolSelection, PrintOnlyDrawsTheTableIntoTheCurrentPort) {
    support::paint_test_pattern();
    const std::vector<uint8_t> screen = support::screen_pixels();
    restore_screen = 0;
    symbol_map[1] = 25;
    output_palette[5] = {0x4321, 0x1234, 0x2222};
    _metaPort* port = activate_new_port();
    ASSERT_NE(port, nullptr);
    ASSERT_EQ(init_port_bitmap(port, screenR.Xmax + 1, screenR.Ymax + 1), 0);

    EXPECT_EQ(select_symbols(1), 0);
    EXPECT_EQ(CurrentPort(), port);
    EXPECT_EQ(support::screen_pixels(), screen);
    EXPECT_EQ(restore_screen, 0);
    EXPECT_TRUE(CursorVisible());
    const auto pixel = [port](int x, int y) { return int{port->portBMap->rowTable[0][y][x]}; };
    expect_table(pixel);
    EXPECT_EQ(pixel(cell_x(25), cell_y(1)), kLight);
    // No buttons and no title.
    EXPECT_EQ(pixel(180, 272), kDark);
    for (int x = 255; x <= 382; ++x) EXPECT_EQ(pixel(x, 210), kDark) << x;
    // The table's colours are the output palette's.
    _palData shown[16];
    read_palette(shown, 0, 15);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(shown[i].palRed, output_palette[i].palRed) << i;
    EXPECT_EQ(shown[5].palGreen, 0x1234);

    free_localbits(&port->portBMap);
    free_port(port);
    SetPort(theport);
}

}  // namespace
