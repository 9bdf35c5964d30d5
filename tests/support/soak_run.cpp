/*
 * Fills a scratch directory with pictures, runs the editor there under one event script and judges
 * how the run ended. prepare_workspace comes first and returns the names a script may type; run
 * then passes script, directory and display switches to RunProgram and decides from the timeout
 * flag, the exit status and standard error alone. mode_line and replay share one prefix, so a kept
 * script carries its display mode with it. describe turns the resulting Outcome into text.
 */
#include "support/soak_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/blocks_picture.h"

namespace support::soak {
namespace {

namespace fs = std::filesystem;

// run compares this and the next line with the very end of standard error, so output after them
// makes the run count as failed.
const std::string kExitLine = "\nEnd of Tessivar Stitch Editor\n";
const std::string kScriptEndedLine = "event script ended\n";
constexpr int kScriptEndedStatus = 3;

const char kPrinterTable[] =
    "[table]\n"
    "format = 1\n"
    "current = 1\n"
    "\n"
    "[printer]\n"
    "name = PDF file\n"
    "model = R\n"
    "language = pdf\n"
    "media = A4\n"
    "margins = 10mm\n"
    "res = 75x75 150x150 300x300\n"
    "lpt1 = file:lpt1-%H%M%S.pdf\n"
    "lpt2 = file:lpt2-%H%M%S.pdf\n"
    "network = file:network-%H%M%S.pdf\n"
    "\n"
    "[printer]\n"
    "name = PostScript file\n"
    "model = K\n"
    "language = ps\n"
    "media = 100x150mm\n"
    "res = 60x72 120x144 300x300\n"
    "lpt1 = file:lpt1-%H%M%S.ps\n"
    "lpt2 = file:lpt2-%H%M%S.ps\n"
    "network = file:network-%H%M%S.ps\n";

// The empty braces are the end-of-stream iterator. A file that can't be opened yields an empty
// string, not an error.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Low byte first, as PCX headers store numbers: 65534 (0xFFFE) becomes FE FF. The string must
// already hold at + 1, since indexing does not check.
void put16le(std::string& bytes, size_t at, int v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// High byte first, as IFF files such as LBM store numbers.
void put16be(std::string& bytes, size_t at, int v) {
    bytes[at] = static_cast<char>((v >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(v & 0xFF);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// dir must be fresh: copy_file throws when the target exists or the source is missing.
FileNames prepare_workspace(const TempDir& dir) {
    const fs::path pictures = fs::path(TESSIVAR_SOURCE_DIR) / "pictures";
    const fs::path& to = dir.path();
    fs::copy_file(pictures / "title.bbm", to / "title.bbm");
    fs::copy_file(pictures / "meadow.lbm", to / "MEADOW.LBM");
    fs::copy_file(pictures / "sailboat.pcx", to / "SAILBOAT.PCX");
    fs::copy_file(pictures / "sailboat.pcx", to / "TWO WORDS.PCX");
    // The hex escape ends at R because R is no hex digit; a letter from A to F there would be
    // swallowed into it.
    fs::copy_file(pictures / "meadow.lbm", to / "\xC3\x84RMEL.LBM");  // "ÄRMEL.LBM"
    fs::create_directory(to / "SUB");
    fs::copy_file(pictures / "meadow.lbm", to / "SUB" / "INNER.LBM");
    make_blocks_pcx(dir, "BLOCKS.PCX");
    for (const char* name : {"PHOTO.PNG", "ANIMAL.GIF", "SNAP.JPG", "PAINT.BMP", "LEAF.WEBP"}) {
        const std::string command = "convert '" + (pictures / "sailboat.pcx").string() + "' -resize 50% '" +
                                    dir.file(name) + "' 2>/dev/null";
        // The status is dropped on purpose: without a working convert the picture is merely
        // absent, while its name is still returned below and typed as a file that isn't there.
        [[maybe_unused]] const int ignored = std::system(command.c_str());
    }

    // Photos as phones and browsers leave them: turned by Exif, named for
    // another format, in print's inks, animated; and no picture at all.
    const std::string snap = "'" + dir.file("SNAP.JPG") + "'";
    // Works on the SNAP.JPG and PHOTO.PNG made by the loop above, so it must follow it. Semicolons
    // let the later steps go on when one fails; only exiftool depends on its copy.
    const std::string photos =
        "cp " + snap + " '" + dir.file("TURNED.JPG") + "' && exiftool -q -overwrite_original -n -Orientation=6 '" +
        dir.file("TURNED.JPG") + "'; cp '" + dir.file("PHOTO.PNG") + "' '" + dir.file("MISNAMED.JPG") + "'; convert " +
        snap + " -colorspace CMYK '" + dir.file("PRINT.JPG") + "'; convert " + snap + " -negate " + snap +
        " -loop 0 '" + dir.file("MOVING.WEBP") + "'; : >'" + dir.file("NOTHING.PNG") + "'; mkdir '" +
        dir.file("FOLDER.PNG") + "'";
    [[maybe_unused]] const int made = std::system((photos + " 2>/dev/null").c_str());

    // Pictures whose headers claim sizes at the limits, and broken ones.
    const std::string pcx = read_bytes(pictures / "sailboat.pcx");
    // Both start as a valid picture, so that only the size fields are wrong.
    std::string empty = pcx, huge = pcx;
    put16le(empty, 4, 1);  // xmin 1, xmax 0: no columns
    put16le(empty, 8, 0);
    put16le(huge, 4, 0);
    put16le(huge, 6, 0);
    // Columns are xmax - xmin + 1, so 0 to 65534 claims 65535.
    put16le(huge, 8, 65534);
    put16le(huge, 10, 65534);
    dir.write("EMPTY.PCX", empty);
    dir.write("HUGE.PCX", huge);
    // A PCX header takes 128 bytes, so it survives whole and the pixel data stops after 172.
    dir.write("SHORT.PCX", pcx.substr(0, 300));
    const std::string lbm = read_bytes(pictures / "meadow.lbm");
    std::string zero = lbm, wide = lbm;
    put16be(zero, 20, 0);
    put16be(zero, 22, 0);
    put16be(wide, 20, 65535);
    put16be(wide, 22, 65535);
    dir.write("ZERO.LBM", zero);
    dir.write("WIDE.LBM", wide);
    dir.write("NOTES.LBM", "not a picture at all\n");

    dir.write("bd.pdt", kPrinterTable);
    // Existing names first, then unused ones. Some of the latter lead through a folder not made
    // here, or through NEW.CUT, which an earlier save may have made a plain file.
    return {{"MEADOW.LBM", "SAILBOAT.PCX", "TWO WORDS.PCX", "BLOCKS.PCX", "PHOTO.PNG", "ANIMAL.GIF", "SNAP.JPG",
             "PAINT.BMP", "LEAF.WEBP", "TURNED.JPG", "MISNAMED.JPG", "PRINT.JPG", "MOVING.WEBP", "NOTHING.PNG",
             "FOLDER.PNG", "EMPTY.PCX", "HUGE.PCX", "SHORT.PCX", "ZERO.LBM", "WIDE.LBM", "NOTES.LBM",
             "SUB", "TITLE.BBM", "title.bbm", "bd.pdt"},
            {"NEW.PCX", "NEW.LBM", "NEW.CUT", "NEW.PNG", "NEW", "SUB/NEW.CUT", "NOWHERE/NEW.PCX", "NEW.CUT/X.PCX"}};
}

const DisplayMode& display_mode(uint64_t seed) {
    static const DisplayMode kModes[] = {
        {"-e:7;", {640, 480}}, {"-e:8;", {320, 200}}, {"-e:7;", {640, 480}}, {"-e:4;", {640, 350}},
        {"-e:5;", {640, 480}}, {"-v:1;", {640, 480}}, {"-v:3;", {1024, 768}},
    };
    // Seed 9 gives 9 % 7 = 2, the second "-e:7;" entry. Reordering or resizing the table changes
    // the mode an old seed runs in.
    return kModes[seed % std::size(kModes)];
}

Outcome run(const std::string& script, const TempDir& dir, const DisplayMode& mode, int timeout_seconds) {
    RunOptions options;
    options.script = script;
    options.workingDir = dir.path().string();
    options.timeoutSeconds = timeout_seconds;
    options.env = {{"METAPARM", mode.switches},
                   {"ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1"},
                   {"UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1"}};
    const auto start = std::chrono::steady_clock::now();
    Outcome outcome;
    outcome.result = RunProgram(options);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RunResult& r = outcome.result;
    const std::string& err = r.err;
    // The size test comes first because the subtraction would wrap around on a shorter text.
    const auto ends_with = [&](const std::string& tail) {
        return err.size() >= tail.size() && err.compare(err.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The order matters: a timeout outranks everything, and a sanitizer report outranks an ending
    // that otherwise looks normal. Outcome starts as Failed, so the failing branches set only the
    // reason.
    if (r.timedOut) {
        outcome.reason = "hang: still running after " + std::to_string(timeout_seconds) + " s";
    } else if (contains(err, "Sanitizer") || contains(err, "runtime error:")) {
        outcome.reason = "sanitizer report, exit status " + std::to_string(r.status);
    } else if (r.status == kScriptEndedStatus && ends_with(kScriptEndedLine)) {
        outcome.ending = Ending::ScriptEnded;
        outcome.reason = "the script ran out while the program waited";
    } else if (r.status >= 0 && r.status < 128 && ends_with(kExitLine)) {
        // Any status below 128 counts as Quit, provided the closing line is last.
        outcome.ending = Ending::Quit;
        outcome.reason = "Quit, exit status " + std::to_string(r.status);
    } else {
        // Statuses from 128 up are read as 128 plus the signal, so 139 is signal 11.
        outcome.reason = r.status >= 128 ? "killed by signal " + std::to_string(r.status - 128)
                                         : "exit status " + std::to_string(r.status);
    }
    return outcome;
}

namespace {
const std::string kModeLine = "# display ";
}  // namespace

std::string mode_line(const DisplayMode& mode) { return kModeLine + mode.switches + "\n"; }

Outcome replay(const std::string& script, int timeout_seconds) {
    // For "# display -e:8;" the prefix is 10 characters and the newline sits at 15, so 5 are
    // taken. With no newline, the rest of the script is taken.
    std::string switches = "-e:7;";
    if (script.rfind(kModeLine, 0) == 0)
        switches = script.substr(kModeLine.size(), script.find('\n') - kModeLine.size());
    TempDir dir;
    prepare_workspace(dir);
    // The screen stays at its default because run reads only the switches, whose string outlives
    // the call.
    return run(script, dir, {switches.c_str(), {}}, timeout_seconds);
}

std::string describe(const Outcome& outcome) {
    std::string line = outcome.ending == Ending::Failed ? "FAILED: " : "ok: ";
    line += outcome.reason;
    if (outcome.ending == Ending::Failed && !outcome.result.err.empty()) {
        // The report from its first line to its summary: what, where, and from where.
        const std::string& err = outcome.result.err;
        // Tries the markers in turn; with neither present, the last 2000 bytes stand in.
        size_t from = err.find("ERROR:");
        if (from == std::string::npos) from = err.find("runtime error:");
        if (from == std::string::npos) from = err.size() > 2000 ? err.size() - 2000 : 0;
        size_t to = err.find("SUMMARY:", from);
        // Stops at the end of the summary line, or of the text when there is none; the cap of 4000
        // bytes below applies either way.
        to = to == std::string::npos ? err.size() : err.find('\n', to);
        line += "\n" + err.substr(from, std::min<size_t>(to - from, 4000));
    }
    return line;
}

}  // namespace support::soak
