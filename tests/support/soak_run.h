// One soak run: the editor in a scratch directory of real pictures and a
// printer table that prints to files there, driven by one event script, and
// how the run ended.
//   support::TempDir dir;
//   auto files = support::soak::prepare_workspace(dir);
//   auto outcome = support::soak::run(support::soak::generate(seed, n, files).text, dir);
//   outcome.ending: Quit (its own closing lines), ScriptEnded (the headless
//   display's rule), or Failed with the reason (crash, sanitizer report, hang).
#pragma once
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace support::soak {

// Fills dir with the pictures a user might open: the bundled ones, a netpbm
// PCX, ImageMagick's PNG, GIF, JPEG, BMP and WebP, broken and boundary files (0 x 0 and
// 65535 x 65535 in their headers, truncated, not a picture at all), names
// with a blank and with a non-ASCII letter, a subdirectory, and bd.pdt, a
// printer table whose every printer writes files into dir. Returns the names
// that can be typed into the file requester.
std::vector<std::string> prepare_workspace(const TempDir& dir);

enum class Ending { Quit, ScriptEnded, Failed };

struct Outcome {
    Ending ending = Ending::Failed;
    std::string reason;  // Failed: what went wrong; otherwise how it ended
    double seconds = 0;
    RunResult result;
};

// Runs the editor (program, or the build's own) with the script in dir. A
// run still going after timeout_seconds is a hang.
Outcome run(const std::string& script, const TempDir& dir, int timeout_seconds,
            const std::string& program = "");

// The ending and reason in a line, with the start of a sanitizer report.
std::string describe(const Outcome& outcome);

}  // namespace support::soak
