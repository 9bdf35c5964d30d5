// One soak run: the editor in a scratch directory of real pictures and a
// printer table that prints to files there, driven by one event script, and
// how the run ended.
//   support::TempDir dir;
//   auto files = support::soak::prepare_workspace(dir);
//   const auto& mode = support::soak::display_mode(seed);
//   auto outcome = support::soak::run(support::soak::generate(seed, n, files, mode.screen).text,
//                                     dir, mode, timeout_seconds);
//   outcome.ending: Quit (its own closing lines), ScriptEnded (the headless
//   display's rule), or Failed with the reason (crash, sanitizer report, hang).
#pragma once
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/soak_script.h"
#include "support/temp_dir.h"

namespace support::soak {

// Fills dir with the pictures a user might open: the bundled ones, a netpbm
// PCX, ImageMagick's PNG, GIF, JPEG, BMP and WebP, broken and boundary files (0 x 0 and
// 65535 x 65535 in their headers, truncated, not a picture at all), names
// with a blank and with a non-ASCII letter, a subdirectory, and bd.pdt, a
// printer table whose every printer writes files into dir. Returns the names
// that can be typed into the file requester.
FileNames prepare_workspace(const TempDir& dir);

// A display mode: its start-up switches (METAPARM) and its screen.
struct DisplayMode {
    const char* switches;
    Screen screen;
};
// The mode a seed's run takes: VGA with 16 colours for two seeds in five,
// then 256 colours at 320 x 200, EGA at 640 x 350 and two colours at 640 x 480.
const DisplayMode& display_mode(uint64_t seed);

enum class Ending { Quit, ScriptEnded, Failed };

struct Outcome {
    Ending ending = Ending::Failed;
    std::string reason;  // Failed: what went wrong; otherwise how it ended
    double seconds = 0;
    RunResult result;
};

// Runs the build's editor in the mode with the script in dir. A run still
// going after timeout_seconds is a hang.
Outcome run(const std::string& script, const TempDir& dir, const DisplayMode& mode, int timeout_seconds);

// A kept script starts with a line naming its display mode.
std::string mode_line(const DisplayMode& mode);
// Runs a kept script again in a fresh workspace, in the mode its first line
// names (VGA with 16 colours when none).
Outcome replay(const std::string& script, int timeout_seconds);

// The ending and reason in a line, with the start of a sanitizer report.
std::string describe(const Outcome& outcome);

}  // namespace support::soak
