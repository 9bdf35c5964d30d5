// Event-script lines for the whole program on the 640 x 480 headless display,
// as a user types and clicks.
#pragma once
#include <string>

#include "platform/graphics/kit_types.h"

namespace support::user {

// A user clears a string field, types and ends it with Enter (a field starts
// with its text selected, so the first Delete clears it all).
inline std::string retype(const std::string& text) {
    std::string keys;
    for (int i = 0; i < 16; ++i) keys += "key delete\n";
    return keys + "type " + text + "\nkey enter\nwait 5\n";
}

// The file requester: the file name field by its key, then ACCEPT.
inline std::string choose_file(const std::string& name) {
    return "wait 50\nkey f\nwait 5\n" + retype(name) + "key enter\nwait 100\n";
}

// A click, then the pointer out of the way of the shots.
inline std::string click(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 20\nmove 600 470\n";
}

// The answers to "The %s window has changes that were not saved.  Discard
// them?", centred on a screen of width x height: one line, or two on a
// screen narrower than the question.
inline std::string discard_changes(int width = 640, int height = 480) {
    const bool two_lines = width < 560;
    return click(two_lines ? width - 70 : width / 2 + 208, height / 2 + (two_lines ? 11 : 7));
}
inline std::string keep_changes() { return click(110, 247); }
// Quit, answering "Yes, discard" for each window with unsaved work (lines
// after the program ended are never read).
inline std::string quit_discarding(int width = 640, int height = 480) {
    return "key q\n" + discard_changes(width, height) + discard_changes(width, height) + discard_changes(width, height);
}

// The Gridding requester's four fields, as it centres itself on the screen,
// and a point inside each of the two stitch fields.
constexpr _rect kStitchesX{270, 220, 312, 235}, kStitchesY{238, 244, 280, 259};
constexpr _rect kSizeX{362, 220, 404, 235}, kSizeY{330, 244, 372, 259};
inline std::string set_stitches(const std::string& across, const std::string& down) {
    return click(290, 227) + retype(across) + click(258, 251) + retype(down);
}

// Load Gridded Source, the Gridding dialog corrected to 4 x 2 stitches.
inline std::string load_source(const std::string& name) {
    return "key l\n" + choose_file(name) + set_stitches("4", "2") + "key enter\nwait 50\n";
}

}  // namespace support::user
