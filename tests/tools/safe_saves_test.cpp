// Every file the tools write, on a full disk, under a file-size limit and
// over a symbolic link: a failed save leaves the old file byte for byte and
// no temporary file, and says which file and why; a link is replaced by the
// new file, not written through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kChart = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
const std::string kPic = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-pic";
// Nine bytes that no writer could produce, so finding them again proves the old file was kept; the
// link test also uses their count as the size a real save must exceed.
const std::string kOld = "old chart";

// A file that can't be opened reads as an empty string, which differs from kOld, so a lost old
// file fails the comparison just as a changed one does.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted because directory_iterator promises no order. It skips only "." and "..", so a leftover
// temporary file with a leading dot is listed too.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Quoted for sh.
std::string sh_quoted(const std::string& word) {
    // Inside single quotes sh takes every character literally except the quote itself, so each one
    // closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += sh_quoted(w) + " ";
    return line;
}

support::RunResult run_shell(const std::string& script) {
    support::RunOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", script};
    return support::RunProgram(options);
}

// One writer: the program and its arguments that write the file named out.
struct Writer {
    const char* name;
    const char* out;
    // A plain function pointer is enough because the lambdas below capture nothing; the paths
    // arrive as arguments since each test has its own temporary directory.
    std::vector<std::string> (*command)(const std::string& picture, const std::string& table, const std::string& out);
};

// The tessivar-pic rows run the same command and differ only in the extension of the output file.
const Writer kWriters[] = {
    {"tessivar-pic PPM", "out.ppm", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kPic, p, o};
     }},
    {"tessivar-pic CUT", "out.cut", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kPic, p, o};
     }},
    {"tessivar-pic PCX", "out.pcx", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kPic, p, o};
     }},
    {"tessivar-pic ILBM", "out.lbm", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kPic, p, o};
     }},
    {"tessivar-pic PNG", "out.png", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kPic, p, o};
     }},
    {"--source", "source.pcx", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kChart, p, "--colors", "8", "--stitches", "80x60", "--source", o};
     }},
    {"--chart", "chart.png", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kChart, p, "--colors", "8", "--stitches", "80x60", "--chart", o, "--symbols"};
     }},
    {"--pdf", "pattern.pdf", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kChart, p, "--colors", "8", "--stitches", "80x60", "--pdf", o};
     }},
    {"--oxs", "chart.oxs", [](const std::string& p, const std::string&, const std::string& o) {
         return std::vector<std::string>{kChart, p, "--colors", "8", "--stitches", "80x60", "--oxs", o};
     }},
    {"--print to a file", "printed.pdf", [](const std::string& p, const std::string& t, const std::string&) {
         // The output path is left unused here: the printer table already names the target on its
         // lpt1 line.
         return std::vector<std::string>{kChart, p, "--colors", "8", "--stitches", "80x60", "--print", "--pdt", t};
     }},
};

class SafeSaves : public ::testing::Test {
protected:
    void SetUp() override {
        // 320 x 240 pixels of eight colours strewn about, which no writer
        // packs into a few bytes.
        std::string ppm = "P6\n320 240\n255\n";
        // A fixed seed gives the same picture on every run, and unsigned arithmetic wraps without
        // undefined behaviour. The colour comes from bits 16 to 18, as the lowest bits of such a
        // generator repeat after a few steps.
        uint32_t seed = 12345;
        for (int i = 0; i < 320 * 240; ++i) {
            seed = seed * 1103515245 + 12345;
            const int c = (seed >> 16) % 8;
            // Each bit of c switches one channel: c = 5 is binary 101, so red and blue are 230 and
            // green is 20.
            ppm += {char(c & 1 ? 230 : 20), char(c & 2 ? 230 : 20), char(c & 4 ? 230 : 20)};
        }
        const std::string noise = dir_.write("noise.ppm", ppm);
        picture_ = dir_.file("noise.png");
        ASSERT_EQ(std::system(("pnmtopng " + sh_quoted(noise) + " > " + sh_quoted(picture_)).c_str()), 0);
        // A directory of its own keeps the picture and print.pdt, which lie beside it in dir_, out
        // of the listings that look for leftover files.
        fs::create_directory(target_dir());
    }
    fs::path target_dir() const { return dir_.path() / "target"; }
    std::string target(const Writer& w) const { return (target_dir() / w.out).string(); }
    // A printer table printing Local on LPT1 to the writer's file.
    std::string table(const Writer& w) const {
        // The table is written anew for each command, so it names the current writer's target; the
        // writers that don't print ignore it.
        return dir_.write("print.pdt", "[table]\nformat = 1\ncurrent = 1\n\n[printer]\nname = File\nmodel = R\n"
                                       "language = pdf\nmedia = A4\nmargins = 10mm\nres = 75x75 150x150 300x300\n"
                                       "lpt1 = file:" + target(w) + "\nlpt2 = file:" + target(w) + "\nnetwork = cups:\n");
    }
    std::string command(const Writer& w) const { return command_line(w.command(picture_, table(w), target(w))); }

    // What a failed save must leave: the old file alone, and a message that
    // names it and the reason.
    void expect_refused(const Writer& w, const support::RunResult& run, const std::string& after,
                        const std::string& files, const std::string& reason) {
        // The old file's content and the directory listing come in as strings because the
        // full-disk test can only read them inside the child's mount. The listing holds one name a
        // line, each ended by a newline, as ls -A writes it.
        EXPECT_NE(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("Cannot write " + target(w) + ": " + reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("spacebar"), std::string::npos) << run.err;
        EXPECT_EQ(after, kOld) << "the old file byte for byte";
        EXPECT_EQ(files, std::string(w.out) + "\n") << "no temporary file left";
    }

    support::TempDir dir_;
    std::string picture_;
};

TEST_F(SafeSaves, AFileSizeLimitLeavesTheOldFile) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        // The unnamed stream closes at the end of the statement, so the old bytes are in the file
        // before the tool starts; the limit applies only to the child shell.
        std::ofstream(target(w), std::ios::binary) << kOld;
        // 512 bytes: less than any of these files.
        const support::RunResult run = run_shell("ulimit -f 1; exec " + command(w));
        std::string files;
        for (const std::string& name : listing(target_dir())) files += name + "\n";
        expect_refused(w, run, read_file(target(w)), files, "File too large");
        // The next writer's listing must hold its own file alone.
        fs::remove(target(w));
    }
}

TEST_F(SafeSaves, AFullDiskLeavesTheOldFile) {
    // A file system of one page, which the old file fills, mounted in a
    // namespace of the child's own; what it holds afterwards is copied out.
    if (run_shell("unshare -rm true").status != 0) GTEST_SKIP() << "no mount namespace for a small tmpfs";
    const std::string dir = target_dir().string();
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        // Both copies lie outside the target directory, since what is written to the tmpfs
        // vanishes with the child's namespace.
        const std::string after = dir_.file("after"), files = dir_.file("files");
        // Status 99 sets a failed mount apart from a refused save. The tool's status is stored at
        // once because cp and ls would overwrite $?, and it becomes the script's own at the end.
        const std::string script = "mount -t tmpfs -o size=4k tmpfs " + sh_quoted(dir) + " || exit 99\n" +
                                   "printf %s " + sh_quoted(kOld) + " > " + sh_quoted(target(w)) + "\n" + command(w) +
                                   "\nstatus=$?\ncp " + sh_quoted(target(w)) + " " + sh_quoted(after) + "\nls -A " +
                                   sh_quoted(dir) + " > " + sh_quoted(files) + "\nexit $status\n";
        // The script already holds quoted paths and is quoted once more as a single word, so the
        // outer shell hands it unchanged to the inner sh.
        const support::RunResult run = run_shell("unshare -rm sh -c " + sh_quoted(script));
        ASSERT_NE(run.status, 99) << run.err;
        expect_refused(w, run, read_file(after), read_file(files), "No space left on device");
    }
}

TEST_F(SafeSaves, ALinkIsReplacedNotWrittenThrough) {
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        const fs::path real = dir_.path() / "real";
        std::ofstream(real, std::ios::binary) << kOld;
        // The link's destination lies outside the target directory, so the listing below shows
        // only what stands under the link's name.
        fs::create_symlink(real, target(w));
        const support::RunResult run = run_shell(command(w));
        EXPECT_EQ(run.status, 0) << run.err;
        // This check gives the next one its meaning: file_size follows links, so alone it would
        // also accept a link to a file written through.
        EXPECT_FALSE(fs::is_symlink(target(w)));
        EXPECT_GT(fs::file_size(target(w)), kOld.size());
        EXPECT_EQ(read_file(real.string()), kOld) << "the file the link named is left alone";
        EXPECT_EQ(listing(target_dir()), std::vector<std::string>{w.out});
        // The name must be free again, as create_symlink throws if it exists.
        fs::remove(target(w));
        fs::remove(real);
    }
}

}  // namespace
