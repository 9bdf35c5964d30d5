// The headless display's event script language, parsed line by line.
#include <gtest/gtest.h>

#include "platform/graphics/event_script.h"
#include "platform/graphics/kit_types.h"

namespace {

using Kind = ScriptCommand::Kind;

// Feeds lines to ParseScriptLine and compares the command that comes back, field by field, with
// tables of expected values; whole scripts go through ParseScript at the end. A line without a
// command has two meanings, told apart by the error string: empty for a blank or comment line,
// filled for a refused one. The tests for such lines therefore check both results.
struct Stroke {
    uint8_t ch, scan;
    uint16_t shift;
};

// Fields that a command does not use are still compared, so a row must give their resting values:
// 0, an empty key list or an empty path.
struct LineCase {
    const char* line;
    Kind kind;
    int x, y;
    // Mouse commands that name no button, move among them, expect kButtonLeft; key, type, wait and
    // shot expect 0.
    uint16_t button;
    // One entry for each key stroke: "key a" gives one, "type Hi 2!" gives five, in the order
    // typed.
    std::vector<Stroke> keys;
    uint32_t ms;
    const char* path;
};

// The instances run under the name Commands/ScriptLine, so the plain tests of ScriptLine further
// down are a separate suite and do not use this fixture.
class ScriptLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLine, ParsesToItsCommand) {
    const LineCase& c = GetParam();
    std::string error;
    const std::optional<ScriptCommand> command = ParseScriptLine(c.line, error);
    // Stops here on a refused line, since the checks below dereference the optional.
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(command->kind, c.kind);
    EXPECT_EQ(command->x, c.x);
    EXPECT_EQ(command->y, c.y);
    EXPECT_EQ(command->button, c.button);
    // The loop indexes the parsed keys by the expected count, so a different size has to end the
    // test first.
    ASSERT_EQ(command->keys.size(), c.keys.size());
    for (size_t i = 0; i < c.keys.size(); ++i) {
        EXPECT_EQ(command->keys[i].ch, c.keys[i].ch) << "key " << i;
        EXPECT_EQ(command->keys[i].scan, c.keys[i].scan) << "key " << i;
        EXPECT_EQ(command->keys[i].shift, c.keys[i].shift) << "key " << i;
    }
    EXPECT_EQ(command->ms, c.ms);
    EXPECT_EQ(command->path, c.path);
}

// Strokes are character, scan code, shift. A capital implies shift: "key Q" equals {'Q', 16, 2}.
// Ctrl turns a letter into its place in the alphabet, z into 26, and leaves no mark in the shift
// field. Keys without a character give 0, and so does Tab once shifted. Shift also moves F2 to
// scan code 85, outside the 59 to 68 of plain F1 to F10. Key names and modifiers may be in either
// case. A # starts a comment after move, but is an ordinary character in "type a#b".
INSTANTIATE_TEST_SUITE_P(
    Commands, ScriptLine,
    ::testing::Values(
        LineCase{"move 10 20", Kind::Move, 10, 20, kButtonLeft, {}, 0, ""},
        LineCase{"  move\t639 479   # bottom right", Kind::Move, 639, 479, kButtonLeft, {}, 0, ""},
        LineCase{"press", Kind::Press, 0, 0, kButtonLeft, {}, 0, ""},
        LineCase{"press right", Kind::Press, 0, 0, kButtonRight, {}, 0, ""},
        LineCase{"release middle", Kind::Release, 0, 0, kButtonMiddle, {}, 0, ""},
        LineCase{"release left", Kind::Release, 0, 0, kButtonLeft, {}, 0, ""},
        LineCase{"click 5 6", Kind::Click, 5, 6, kButtonLeft, {}, 0, ""},
        LineCase{"key a", Kind::Key, 0, 0, 0, {{'a', 30, 0}}, 0, ""},
        LineCase{"key shift+a", Kind::Key, 0, 0, 0, {{'A', 30, 2}}, 0, ""},
        LineCase{"key shift+3", Kind::Key, 0, 0, 0, {{'#', 4, 2}}, 0, ""},
        LineCase{"key shift+A", Kind::Key, 0, 0, 0, {{'A', 30, 2}}, 0, ""},
        LineCase{"key Q", Kind::Key, 0, 0, 0, {{'Q', 16, 2}}, 0, ""},
        LineCase{"key 7", Kind::Key, 0, 0, 0, {{'7', 8, 0}}, 0, ""},
        LineCase{"key Enter", Kind::Key, 0, 0, 0, {{13, 28, 0}}, 0, ""},
        LineCase{"key Esc", Kind::Key, 0, 0, 0, {{27, 1, 0}}, 0, ""},
        LineCase{"key Backspace", Kind::Key, 0, 0, 0, {{8, 14, 0}}, 0, ""},
        LineCase{"key Tab", Kind::Key, 0, 0, 0, {{9, 15, 0}}, 0, ""},
        LineCase{"key shift+Tab", Kind::Key, 0, 0, 0, {{0, 15, 2}}, 0, ""},
        LineCase{"key Space", Kind::Key, 0, 0, 0, {{' ', 57, 0}}, 0, ""},
        LineCase{"key Up", Kind::Key, 0, 0, 0, {{0, 72, 0}}, 0, ""},
        LineCase{"key shift+Up", Kind::Key, 0, 0, 0, {{0, 72, 2}}, 0, ""},
        LineCase{"key Down", Kind::Key, 0, 0, 0, {{0, 80, 0}}, 0, ""},
        LineCase{"key Left", Kind::Key, 0, 0, 0, {{0, 75, 0}}, 0, ""},
        LineCase{"key shift+Right", Kind::Key, 0, 0, 0, {{0, 77, 2}}, 0, ""},
        LineCase{"key Home", Kind::Key, 0, 0, 0, {{0, 71, 0}}, 0, ""},
        LineCase{"key End", Kind::Key, 0, 0, 0, {{0, 79, 0}}, 0, ""},
        LineCase{"key PgUp", Kind::Key, 0, 0, 0, {{0, 73, 0}}, 0, ""},
        LineCase{"key pgdn", Kind::Key, 0, 0, 0, {{0, 81, 0}}, 0, ""},
        LineCase{"key Insert", Kind::Key, 0, 0, 0, {{0, 82, 0}}, 0, ""},
        LineCase{"key Delete", Kind::Key, 0, 0, 0, {{0, 83, 0}}, 0, ""},
        LineCase{"key F1", Kind::Key, 0, 0, 0, {{0, 59, 0}}, 0, ""},
        LineCase{"key F10", Kind::Key, 0, 0, 0, {{0, 68, 0}}, 0, ""},
        LineCase{"key SHIFT+F2", Kind::Key, 0, 0, 0, {{0, 85, 2}}, 0, ""},
        LineCase{"key ctrl+z", Kind::Key, 0, 0, 0, {{26, 44, 0}}, 0, ""},
        LineCase{"key Ctrl+Y", Kind::Key, 0, 0, 0, {{25, 21, 0}}, 0, ""},
        LineCase{"key ctrl+shift+z", Kind::Key, 0, 0, 0, {{26, 44, 2}}, 0, ""},
        LineCase{"key shift+ctrl+Z", Kind::Key, 0, 0, 0, {{26, 44, 2}}, 0, ""},
        LineCase{"type Hi 2!", Kind::Key, 0, 0, 0,
                 {{'H', 35, 2}, {'i', 23, 0}, {' ', 57, 0}, {'2', 3, 0}, {'!', 2, 2}}, 0, ""},
        LineCase{"type a#b", Kind::Key, 0, 0, 0, {{'a', 30, 0}, {'#', 4, 2}, {'b', 48, 0}}, 0, ""},
        LineCase{"wait 3000", Kind::Wait, 0, 0, 0, {}, 3000, ""},
        LineCase{"shot out/screen one.png", Kind::Shot, 0, 0, 0, {}, 0, "out/screen one.png"}));

// These commands fill notches and shift, which LineCase has no columns for. The word shift is
// taken off before the rest is read, so "drop shift /tmp/a.pcx" leaves "/tmp/a.pcx" as the path,
// and a path may contain spaces.
TEST(ScriptLine, WheelAndDropCarryTheirNotchesShiftAndPath) {
    const struct {
        const char* line;
        Kind kind;
        int notches;
        uint16_t shift;
        const char* path;
    } cases[] = {
        {"wheel -3", Kind::Wheel, -3, 0, ""},
        {"wheel shift 2", Kind::Wheel, 2, kLeftShift, ""},
        {"drop my pictures/boat.png", Kind::Drop, 0, 0, "my pictures/boat.png"},
        {"drop shift /tmp/a.pcx", Kind::Drop, 0, kLeftShift, "/tmp/a.pcx"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<ScriptCommand> command = ParseScriptLine(c.line, error);
        ASSERT_TRUE(command) << c.line << ": " << error;
        EXPECT_EQ(command->kind, c.kind) << c.line;
        EXPECT_EQ(command->notches, c.notches) << c.line;
        EXPECT_EQ(command->shift, c.shift) << c.line;
        EXPECT_EQ(command->path, c.path) << c.line;
    }
}

TEST(ScriptLine, BlankAndCommentLinesGiveNothingAndNoError) {
    for (const char* line : {"", "   ", "# a comment", "\t# indented comment", "\r"}) {
        // Starting from a filled string shows that the parser empties it, not merely that it
        // leaves it alone.
        std::string error = "stale";
        EXPECT_FALSE(ParseScriptLine(line, error)) << line;
        EXPECT_EQ(error, "") << line;
    }
}

TEST(ScriptLine, MalformedLinesAreRefusedWithAReason) {
    // Covers missing, surplus and non-numeric arguments, and values out of range such as "wheel 0"
    // and "wait -5". Command words must be lower case, unlike key names, and ctrl is accepted with
    // letters but not with 3 or Esc.
    const char* const lines[] = {
        "jump 1 2",    "move 10",       "move 10 x",   "move 1 2 3",  "click",
        "press left right", "press sideways", "key",   "key NoSuchKey", "key shift+",
        "wait",        "wait soon",     "wait -5",     "shot",        "type",
        "MOVE 1 2",    "key ctrl+",     "key ctrl+3",  "key ctrl+Esc", "key ctrl+shift+",
        "wheel",       "wheel 0",       "wheel up",    "wheel shift", "wheel -1 2",
        "drop",        "drop shift",
    };
    for (const char* line : lines) {
        std::string error;
        EXPECT_FALSE(ParseScriptLine(line, error)) << line;
        EXPECT_NE(error, "") << line;
    }
}

TEST(Script, ParsesEveryLineAndNamesTheFirstBadOne) {
    std::vector<ScriptCommand> commands;
    std::string error;
    // Five lines give three commands, as the comment and the blank line add none. The carriage
    // return after Esc is dropped, and the last line needs no newline.
    ASSERT_TRUE(ParseScript("# start\nclick 1 2\n\nkey Esc\r\nwait 5", commands, error)) << error;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::Click);
    EXPECT_EQ(commands[1].kind, Kind::Key);
    EXPECT_EQ(commands[2].ms, 5u);

    commands.clear();
    EXPECT_FALSE(ParseScript("move 1 2\nkey Esc\nfly\n", commands, error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
}

}  // namespace
