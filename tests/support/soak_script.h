// Random event scripts for soaking the whole editor on the headless display. The same seed, count and file names always give the same script,
// so a failing run can be replayed from its seed alone.
//   support::soak::Script s = support::soak::generate(7, 5000, {{"BLOCKS.PCX"}, {"NEW.CUT"}});
//   s.text: "wait 100\n..." ending with the closing lines; s.events: 5000 or a few more
//
// The script favours what reaches the program's paths: picks from the menu
// bar, hot keys, the keys dialogs take, Esc and Enter, typing into fields,
// file names typed into the file requester, clicks where dialogs and
// requesters put their gadgets, drags of title bars. It never chooses Quit
// (the menu item or the "q" key) before its closing lines, and presses only
// in the menu bar as part of a whole pick, so a run cannot end early by
// chance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace support::soak {

struct Screen {
    int width = 640, height = 480;
};

// Names the file requester may be given: files in the program's working
// directory, and names of none yet, for saving.
struct FileNames {
    std::vector<std::string> existing, unused;
};

struct Script {
    std::string text;
    uint64_t events = 0;  // input events: moves, presses, releases, clicks, keys (a typed text counts its characters)
};

// At least `events` input events after the start-up wait, then the closing
// lines. screen: the display mode's size.
Script generate(uint64_t seed, uint64_t events, const FileNames& files, const Screen& screen = {});

// Lines that leave whatever dialog is up and choose Quit from the main loop.
// The program may still be waiting for something they do not answer; then
// the script runs out and the headless display ends the run.
std::string closing_lines(const Screen& screen = {});

}  // namespace support::soak
