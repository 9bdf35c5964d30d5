// The headless display's event script: one command a line, "#" at the start
// of a line or after a blank starts a comment.
//   move X Y              the pointer goes to (X, Y) (no event)
//   press [left|right|middle], release [...]   a button at the present position
//   click X Y             move, press left, release left
//   key K                 one key: a printable character or a key name
//                         (Enter, Esc, F1, ...), optionally "shift+K"
//                         ("#" is "shift+3": a blank and "#" start a comment),
//                         or "ctrl+L" / "ctrl+shift+L" for a letter L (its
//                         control character: ctrl+z types 26, with Shift held
//                         for ctrl+shift+z)
//   type TEXT             one key press per character of TEXT
//   wheel [shift] DY      the mouse wheel turns DY notches at the present
//                         position, SDL's sign: positive away from the user
//                         (up), negative towards (down); "shift" holds Shift
//   drop [shift] PATH     the file PATH (the rest of the line) is dropped on
//                         the window at the present position
//   wait MS               the next polls find nothing for MS ms of the clock
//   shot FILE             write the screen as shown to a PNG file
//   clipboard TEXT        the desktop's clipboard holds TEXT from now on (no event)
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_codes.h"

struct ScriptCommand {
    enum class Kind { Move, Press, Release, Click, Key, Wheel, Drop, Wait, Shot, Clipboard } kind = Kind::Move;
    int16_t x = 0, y = 0;          // Move, Click
    uint16_t button = 0;           // Press, Release, Click: kButtonLeft etc.
    std::vector<KeyStroke> keys;   // Key (one), or every character typed
    uint32_t ms = 0;               // Wait
    int16_t notches = 0;           // Wheel
    uint16_t shift = 0;            // Wheel, Drop: kLeftShift when held
    std::string path;              // Shot, Drop
    std::string text;              // Clipboard
};

// Parses one line: a command, or nothing for a blank or comment line. On a
// malformed line returns nothing and sets error (otherwise error is cleared).
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, std::string& error);

// Parses a whole script; on the first malformed line returns false with
// "line N: reason" in error.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands,
                 std::string& error);
