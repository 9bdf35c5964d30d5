// Reading the device switches, the detection rules and the "-?" listing.
#include <gtest/gtest.h>

#include <string>

#include "startup/device_choice.h"
#include "startup/device_listing.h"
#include "startup/device_tables.h"

namespace {
// Checks the steps from switch text to a device: reading switches, falling back on detection
// rules, finding a table row by its code and printing the tables. The switch cases go through
// switch_text, which picks the command line or METAPARM and normalises it, and then through
// read_switches. Device codes tie the tests together: "-e:7" reads as 0x232, the detection value
// 0x300 defaults to 0x232, and that code finds the VGA row. The expectations are literals, so a
// changed table row or rule order must be followed here by hand.
struct SwitchCase {
    const char* tail;
    const char* metaparm;  // null: unset
    // 0 stands for no display switch read, as in the "-m:1" case, which sets only the pointer.
    int16_t display;
    int16_t pointer;
    // True in the cases whose text holds a semicolon, wherever it stands: "-h; -m:1" sets it and
    // still reads the mouse switch that follows.
    bool skipPage;
    bool list;
};

// The rows pin precedence as well as spelling. "picture.bbm" holds no switch, so METAPARM's
// "-e:7;" supplies both 0x232 and the page skip; "-e:7" beside METAPARM "-h;" gives 0x232 without
// the skip, so the two sources are not merged. "-e:4-m:d" gives 0x230 and 0x20: a dash starts a
// new switch even with no blank before it.
TEST(DeviceSwitches, ReadFromTheCommandLineOrMetaparm) {
    const SwitchCase cases[] = {
        {"", "-e:7;", 0x232, 0, true, false},          // no switch on the line: METAPARM
        {"picture.bbm", "-e:7;", 0x232, 0, true, false},
        {"-e:7", "-h;", 0x232, 0, false, false},       // METAPARM not read at all
        {"/e:7", "-h;", 0x232, 0, false, false},
        {"-E:7", nullptr, 0x232, 0, false, false},     // lower-cased
        {"- e : 7", nullptr, 0x232, 0, false, false},  // blanks removed
        {"-w:1", nullptr, 0x42, 0, false, false},      // Amdek, the first of two rows
        {"-f:4", nullptr, 0x83, 0, false, false},
        {"-f", nullptr, 0x239, 0, false, false},
        {"-v:1", nullptr, 0x301, 0, false, false},     // the Super VGA rows
        {"-V:4;", nullptr, 0x304, 0, true, false},
        {"-v", nullptr, 0, 0, false, false},
        {"-e", nullptr, 0, 0, false, false},           // no row is called "e"
        {"-m:1", nullptr, 0, 0x11, false, false},      // "m" (MDS) must not take "m:1"
        {"-m", nullptr, 0x2, 0, false, false},
        {"-2", nullptr, 0, 0x2, false, false},
        {"-h -m:f", nullptr, 0x8, 0x80, false, false},
        {"-e:4-m:d", nullptr, 0x230, 0x20, false, false},
        {"-zz -qq", nullptr, 0, 0, false, false},       // unknown switches ignored
        {"-;", nullptr, 0, 0, true, false},
        {"-h; -m:1", nullptr, 0x8, 0x11, true, false},
        {"-h -m:1", nullptr, 0x8, 0x11, false, false},
        {"-e:7 -?", nullptr, 0x232, 0, false, true},
        {"-? -h", nullptr, 0, 0, false, true},         // reading stops at "?"
        {"", nullptr, 0, 0, false, false},
    };
    for (const SwitchCase& c : cases) {
        // Names the failing row. A null metaparm is replaced by a word because appending a null
        // char pointer to a std::string is undefined.
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\" METAPARM " + (c.metaparm ? c.metaparm : "unset"));
        const DeviceSwitches s = read_switches(switch_text(c.tail, c.metaparm));
        EXPECT_EQ(s.display, c.display);
        EXPECT_EQ(s.pointer, c.pointer);
        EXPECT_EQ(s.skip_page, c.skipPage);
        EXPECT_EQ(s.list, c.list);
    }
}

// The limit is tested from both sides: 126 letters and "-h" make 128 characters, so the "h" is cut
// off and no display is read; with 125 letters the switch ends exactly on character 127 and gives
// 0x8.
TEST(DeviceSwitches, OnlyThe127FirstCharactersAreRead) {
    const std::string padding(126, 'x');
    EXPECT_EQ(read_switches(switch_text((padding + "-h").c_str(), nullptr)).display, 0);
    EXPECT_EQ(read_switches(switch_text((padding.substr(1) + "-h").c_str(), nullptr)).display, 0x8);
    // A null command line counts as one without switches, so METAPARM is read; its blanks go and
    // its capital is lowered, while the semicolon stays for read_switches to see.
    EXPECT_EQ(switch_text(nullptr, " -E:7 ; "), "-e:7;");
}

// Several bits may be set at once and the order of the rules decides: 0x4 alone gives 6, but
// 0x4004 gives 0x4000 because that rule is reached first. Moving a rule can therefore change
// combined values while the single-bit rows still pass.
TEST(DeviceDetection, DisplayRulesFirstFitWins) {
    const struct {
        // Needs more than 16 bits: 0x8300 is 33536, past the 32767 an int16_t can hold.
        int32_t q;
        int16_t display;
    } cases[] = {
        {0x23, 0x23},   {0x24, 0x24},   {0x27, 0x27},   {0x29, 0x29},   {0x273, 0x273},
        {0x898, 0x898}, {0x899, 0x899},
        {0x218, 0x200}, {0x208, 0x230}, {0x214, 0x200}, {0x234, 0x230},  // 0x208 / 0x204 pairs
        {0x300, 0x232}, {0x8300, 0x232}, {0x310, 0x233},                  // VGA, MCGA
        {0x210, 0x200}, {0x2F0, 0x230}, {0x230, 0x210}, {0x200, 0x210},
        {0x81, 0x82},   {0x80, 0x80},   {0x4000, 0x4000}, {0x4004, 0x4000},
        {0x4, 6},       {0x8, 8},       {0x12, 0x13},   {0x10, 0x10},     {0x400, 0x400},
        {0x100, 0x100}, {0x801, 0x801}, {0x800, 0x800}, {0x20, 0x20},     {0x40, 0x42},
        {0x2, 0x42},  // "any of 0x42" comes first, so the 0x2 rule never gets its turn
        {0x1, 0},       {0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Q = 0x" << std::hex << c.q);
        EXPECT_EQ(default_display(c.q), c.display);
    }
}

// The combined rows fix the order 0x80, 0x20, 0x2, 0x1: 0xA3 has all four bits and gives 0x80,
// 0x23 gives 0x20, and 0x3 gives 0x12 rather than 0x11. A value with none of these bits, such as
// 0x4, gives 0.
TEST(DeviceDetection, PointerRulesFirstFitWins) {
    const struct {
        int16_t c;
        int16_t pointer;
    } cases[] = {{0x80, 0x80}, {0xA3, 0x80}, {0x20, 0x20}, {0x23, 0x20}, {0x2, 0x12},
                 {0x3, 0x12}, {0x1, 0x11}, {0x4, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "C = 0x" << std::hex << c.c);
        EXPECT_EQ(default_pointer(c.c), c.pointer);
    }
}

// The counts match the 29 and 6 rows of the listing below and leave out the closing row. A code
// without a device row ends on that closing row, whose description is a message to show, so the
// result can be used as an index without a check for "not found".
TEST(DeviceTables, LookUpByCodeEndsOnTheEndRow) {
    EXPECT_EQ(device_count(display_table), 29);
    EXPECT_EQ(device_count(input_table), 6);
    EXPECT_STREQ(display_table[find_device(display_table, 0x232)].description, "  IBM, VGA");
    EXPECT_STREQ(display_table[find_device(display_table, 0x42)].description, "  Amdek 1280");
    EXPECT_STREQ(display_table[find_device(display_table, 0x23)].description,
                 "*** WARNING: No graphics adaptors located. ***");
    // 0 is what default_pointer gives when no rule fits, so this lookup turns "nothing detected"
    // into its message.
    EXPECT_STREQ(input_table[find_device(input_table, 0)].description,
                 "*** No input devices or serial ports located ***");
}

// Compares the whole text, so column widths, blank lines and row order all count. Row order
// matters beyond this test: the selection list tests expect VGA as the 14th display row and "-m"
// as the 20th.
TEST(DeviceListing, ListsBothTablesExactly) {
    const std::string expected =
    "\n"
    " KIT 9.9\n"
    "\n"
    "  Output Devices (Displays)\n"
    "\n"
    "Cmd Line   Graphics Device                   Resolution    Colors\n"
    "=====================================================================\n"
    " -w:1        Amdek 1280                      640 x  400    monochrome\n"
    " -a:3        AT&T, DEB Graphics              640 x  400    16\n"
    " -a:1        Compaq, III & AT&T              640 x  400    monochrome\n"
    " -g          Genoa, SuperEGA                 640 x  480    16\n"
    " -h          Hercules, Monographics          720 x  348    monochrome\n"
    " -c:1        IBM, CGA                        640 x  200    2\n"
    " -c:2        IBM, CGA                        320 x  200    4\n"
    " -e:1        IBM, EGA                        640 x  350    monochrome\n"
    " -e:2        IBM, EGA                        320 x  200    16\n"
    " -e:3        IBM, EGA                        640 x  200    16\n"
    " -e:4        IBM, EGA                        640 x  350    16\n"
    " -e:5        IBM, MCGA                       640 x  480    2\n"
    " -e:6        IBM, EGA                        640 x  350    2\n"
    " -e:7        IBM, VGA                        640 x  480    16\n"
    " -e:8        IBM, VGA (analog)               320 x  200    256\n"
    " -f:4      + IBM, EGA (planar mode)          640 x  350    16\n"
    " -f          IBM, PCjr                       320 x  200    16\n"
    " -x:1        IBM, 3270                       720 x  350    2\n"
    " -x:2        IBM, 3270                       360 x  350    4\n"
    " -m          MDS, Genius                     736 x 1008    monochrome\n"
    " -o          Toshiba, 3100                   640 x  400    monochrome\n"
    " -l:1        Tseng Labs, EVA-480             640 x  480    16\n"
    " -u:1        Video Seven, VEGA/Deluxe        640 x  480    16\n"
    " -u:2        Video Seven, VEGA/Deluxe        752 x  410    16\n"
    " -w:1        Wyse, WY-700                    640 x  400    monochrome\n"
    " -v:1        Super VGA                       640 x  480    256\n"
    " -v:2        Super VGA                       800 x  600    256\n"
    " -v:3        Super VGA                      1024 x  768    256\n"
    " -v:4        Super VGA                      1280 x 1024    256\n"
    "\n"
    "  Input Devices (Mouse)\n"
    "\n"
    "Cmd Line   Pointing Device\n"
    "=====================================================================\n"
    " -m:d      MS DOS mouse driver\n"
    " -m:1      Microsoft mouse, COM1\n"
    " -m:2      Microsoft mouse, COM2\n"
    " -1        Logitech/Mouse Systems mouse, COM1\n"
    " -2        Logitech/Mouse Systems mouse, COM2\n"
    " -m:f      Fujitsu DOS mouse driver\n";
    EXPECT_EQ(device_listing("KIT 9.9"), expected);
}
}  // namespace
