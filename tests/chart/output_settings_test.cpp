// Storing the chart's settings as the output dialog's OK (or a command line)
// hands them over, and the four checks with their messages, in order.
#include "chart/output_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/out_config.h"
#include "model/shared_state.h"
#include "toolkit/message.h"

namespace {

// The messages are compared whole, newline included, so that several joined together also prove
// the order in which the checks ran.
constexpr const char* kGridTooFine = "Squares are too small for an output grid\n";
constexpr const char* kTooManyForDigits = "Too many colors for numeric symbols\n";
constexpr const char* kResized = "Grid is too small for symbols--Resizing the grid\n";
constexpr const char* kNoNumbers = "Grid is too small for row/column numbers\n";

class OutputSettings : public ::testing::Test {
protected:
    // The digits check depends on colormap.count, so it is saved and restored along with the two
    // settings structures.
    void SetUp() override {
        saved_config_ = out_config;
        saved_output_ = output;
        saved_count_ = colormap.count;
        messages_on_stderr = true;
    }
    void TearDown() override {
        messages_on_stderr = false;
        out_config = saved_config_;
        output = saved_output_;
        colormap.count = saved_count_;
    }

    // Stores the choice; what the checks reported.
    static std::string store(const OutputChoice& c) {
        ::testing::internal::CaptureStderr();
        store_out_config(c);
        return ::testing::internal::GetCapturedStderr();
    }

private:
    OutConfig saved_config_{};
    Dimensions saved_output_{};
    uint8_t saved_count_ = 0;
};

// The four texts are what a user could have typed; the want_ fields hold what must be stored after
// the corrections. Symbols have no want_ field because they must come out as they went in.
struct Case {
    const char* name;
    const char *square_x, *square_y, *rule_x, *rule_y;
    uint8_t grid_lines, symbols, numeric, numbering;
    uint8_t colors;  // kept colours
    int16_t want_square_x, want_square_y;
    uint8_t want_rule_x, want_rule_y, want_grid_lines, want_numeric, want_numbering;
    std::string messages;
};

// Text without a leading number counts as 0, and 0 becomes 1. Rule spacings keep 8 bits: 256 gives
// 0 and so 1, 300 gives 44, -5 gives 251. Square sizes keep 16 signed bits: 70000 gives 4464,
// while 40000 turns negative and becomes 1. The remaining rows take the checks' limits from both
// sides: squares of 1 and 2 for the grid, 9 and 10 colours for digits, widths of 3 and 4 for
// numbering.
const Case kCases[] = {
    {"ZeroBlankLettersGiveOne", "0", "", "A", "  x", 0, 0, 0, 0, 6, 1, 1, 1, 1, 0, 0, 0, ""},
    {"RuleSpacingKeepsTheLowByte", "8", "8", "256", "300", 0, 0, 0, 0, 6, 8, 8, 1, 44, 0, 0, 0, ""},
    {"NegativeNumbers", "-5", "12", "-5", "255", 0, 0, 0, 0, 6, 1, 12, 251, 255, 0, 0, 0, ""},
    {"SquareSizeKeptIn16Bits", "70000", "40000", "10", "10", 0, 0, 0, 0, 6, 4464, 1, 10, 10, 0, 0, 0, ""},
    {"GridOffForOnePixelSquares", "1", "8", "10", "10", 1, 0, 0, 0, 6, 1, 8, 10, 10, 0, 0, 0, kGridTooFine},
    {"GridOnForTwoPixelSquares", "2", "2", "10", "10", 1, 0, 0, 0, 6, 2, 2, 10, 10, 1, 0, 0, ""},
    {"GridStaysOffWhenSymbolsEnlargeTheSquares", "1", "1", "10", "10", 1, 1, 0, 0, 6, 8, 8, 10, 10, 0, 0, 0,
     std::string(kGridTooFine) + kResized},
    {"DigitsForNineColours", "8", "8", "10", "10", 1, 1, 1, 0, 9, 8, 8, 10, 10, 1, 1, 0, ""},
    {"SymbolsForTenColours", "8", "8", "10", "10", 1, 1, 1, 0, 10, 8, 8, 10, 10, 1, 0, 0, kTooManyForDigits},
    {"DigitsWithoutSymbolsAreNotChecked", "8", "8", "10", "10", 1, 0, 1, 0, 20, 8, 8, 10, 10, 1, 1, 0, ""},
    {"SymbolsResizeEightByFiveOnce", "8", "5", "10", "10", 1, 1, 0, 0, 6, 8, 8, 10, 10, 1, 0, 0, kResized},
    {"NoNumberingOnThreeByEight", "3", "8", "10", "10", 1, 0, 0, 2, 6, 3, 8, 10, 10, 1, 0, 0, kNoNumbers},
    {"NumberingOnFourByTwo", "4", "2", "10", "10", 1, 0, 0, 3, 6, 4, 2, 10, 10, 1, 0, 3, ""},
    // Numbering is checked last, on the squares the symbols enlarged.
    {"ChecksInOrder", "1", "1", "10", "10", 1, 1, 1, 1, 12, 8, 8, 10, 10, 0, 0, 1,
     std::string(kGridTooFine) + kTooManyForDigits + kResized},
};

class StoringCases : public OutputSettings, public ::testing::WithParamInterface<Case> {};

TEST_P(StoringCases, StoresCorrectsAndReports) {
    const Case& c = GetParam();
    // The count must be set before storing, because the digits check reads it then.
    colormap.count = c.colors;
    // The values are matched by position: after the colour toggles come fill colours, symbols,
    // numeric, numbering, colour bars, grid rules, edges only, dotted and grid lines. Reordering
    // the members of OutputChoice would silently shift them.
    OutputChoice choice{c.square_x, c.square_y, c.rule_x, c.rule_y, {}, 1, c.symbols, c.numeric, c.numbering,
                        0, 1, 0, 0, c.grid_lines};
    EXPECT_EQ(store(choice), c.messages);
    EXPECT_EQ(output.stitch_size_x, c.want_square_x);
    EXPECT_EQ(output.stitch_size_y, c.want_square_y);
    EXPECT_EQ(out_config.rule_x, c.want_rule_x);
    EXPECT_EQ(out_config.rule_y, c.want_rule_y);
    EXPECT_EQ(output.grid_lines, c.want_grid_lines);
    EXPECT_EQ(out_config.symbols, c.symbols) << "symbols are never turned off";
    EXPECT_EQ(out_config.numeric, c.want_numeric);
    EXPECT_EQ(out_config.numbering, c.want_numbering);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Table, StoringCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST_F(OutputSettings, EveryToggleIsCopied) {
    OutputChoice c{"8", "8", "10", "10", {}, 0, 0, 0, 0, 1, 0, 1, 1, 1};
    // Every third colour is on, so a copy that is off by one place shows up, which a uniform
    // pattern would hide.
    for (int k = 0; k < kMaxKeptColors; ++k) c.color_on[k] = k % 3 == 0;
    EXPECT_EQ(store(c), "");
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(out_config.color_on[k], k % 3 == 0) << k;
    EXPECT_EQ(out_config.fill_colors, 0);
    EXPECT_EQ(out_config.colorbars, 1);
    EXPECT_EQ(out_config.grid_rules, 0);
    EXPECT_EQ(out_config.edges_only, 1);
    EXPECT_EQ(out_config.dotted, 1);
    EXPECT_EQ(output.grid_lines, 1);
}

// A round trip: the settings are turned into field texts, then parsed and stored again. The values
// are chosen to pass the checks, since a correction would change them and leave a message.
TEST_F(OutputSettings, ThePresentSettingsAsAChoiceStoreUnchanged) {
    output.stitch_size_x = 8;
    output.stitch_size_y = 123;
    output.grid_lines = 1;
    out_config.rule_x = 10;
    out_config.rule_y = 5;
    out_config.color_on[17] = 1;
    out_config.symbols = 1;
    out_config.numbering = 3;
    const OutConfig before = out_config;

    char sx[8], sy[8], rx[8], ry[8];
    const OutputChoice c = current_output_choice(sx, sy, rx, ry);
    // A number of one digit is padded with a blank to two characters, while "123" goes in as it
    // is. The blank must not disturb reading the number back.
    EXPECT_STREQ(sx, "8 ");
    EXPECT_STREQ(sy, "123");
    EXPECT_STREQ(rx, "10");
    EXPECT_STREQ(ry, "5 ");
    EXPECT_EQ(store(c), "");
    EXPECT_EQ(std::memcmp(&out_config, &before, sizeof before), 0);
    EXPECT_EQ(output.stitch_size_x, 8);
    EXPECT_EQ(output.stitch_size_y, 123);
    EXPECT_EQ(output.grid_lines, 1);
}

}  // namespace
