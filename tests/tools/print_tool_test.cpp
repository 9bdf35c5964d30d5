// tessivar-chart --print: the chart or the gridded source printed on a
// table's current printer, read back with poppler (pages, text, every pixel
// at its place on the page at 300 dpi); Network printing handed to a fake lp;
// the kit's refusals on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/shared_state.h"
#include "support/blocks_picture.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::printed::has_date_line;
using support::printed::pages;
using support::printed::read_file;
using support::printed::text;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

// The test printer: 6 x 2 inch pages (room for a temporary directory's path
// in the title) with half an inch of margin at 300 dpi, so the printable
// area starts 150 dots from the top left corner. Screen pixels are 96 per
// inch: one covers 313 % of a dot.
constexpr int kDpi = 300, kMarginDots = 150, kScale = (kDpi * 100 + 48) / 96;

support::RunResult run(const std::string& program, std::vector<std::string> args,
                       std::vector<std::pair<std::string, std::string>> env = {}) {
    support::RunOptions options;
    options.program = program;
    options.args = std::move(args);
    options.env = std::move(env);
    return support::RunProgram(options);
}

// The middle dot of the dots image pixel i covers.
int middle_dot(int i) { return kMarginDots + (i * kScale / 100 + ((i + 1) * kScale / 100) - 1) / 2; }

class PrintTool : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = support::make_blocks_pcx(dir_);
        // Someone else than root must reach the tool's files (the read-only target).
        fs::permissions(dir_.path(), fs::perms(0755));
    }

    // A table of one printer, current or not, whose ports and network go
    // where they are told.
    std::string table(const std::string& name, const std::string& lpt1, const std::string& lpt2,
                      const std::string& network, int current = 1) {
        return dir_.write(name, "[table]\nformat = 1\ncurrent = " + std::to_string(current) +
                                          "\n\n[printer]\nname = Test PDF\nmodel = R\nlanguage = pdf\n"
                                          "media = 152.4x50.8mm\nmargins = 12.7mm\nres = 75x75 150x150 300x300\n"
                                          "lpt1 = " + lpt1 + "\nlpt2 = " + lpt2 + "\nnetwork = " + network + "\n");
    }
    std::string files_table() {
        return table("files.pdt", "file:" + dir_.file("lpt1.pdf"), "file:" + dir_.file("lpt2.pdf"), "cups:studio");
    }

    // The page rendered by poppler at the printer's resolution, every image
    // pixel's middle dot compared with the picture netpbm reads.
    void expect_printed(const std::string& pdf, const std::string& picture) {
        const support::RgbImage expected = support::DecodeWithNetpbm("pcxtoppm", picture);
        ASSERT_GT(expected.width, 0) << picture;
        const support::RgbImage page =
            support::printed::page_image(pdf, kDpi, support::printed::Renderer::Poppler, dir_.file("page.ppm"));
        ASSERT_EQ(page.width, 1800);
        ASSERT_EQ(page.height, 600);
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x)
                ASSERT_EQ(page.at(middle_dot(x), middle_dot(y)), expected.at(x, y)) << "pixel " << x << "," << y;
        // Paper beyond the image's last dot (poppler also inks the dot the
        // image's edge only touches).
        const support::Rgb white{255, 255, 255};
        const int right = kMarginDots + expected.width * kScale / 100 + 1;
        for (int y = kMarginDots; y < kMarginDots + expected.height * kScale / 100; ++y)
            ASSERT_EQ(page.at(right, y), white) << y;
    }

    support::TempDir dir_;
    std::string picture_;
};

TEST_F(PrintTool, PrintsTheChartOrElseTheSourceWithTheTitleAndDate) {
    const std::string pdt = files_table();
    const struct {
        std::vector<std::string> args;
        const char* printed;
        const char* picture;
        const char* title;
    } cases[] = {
        {{"--chart", dir_.file("chart.pcx"), "--print", "--pdt", pdt}, "lpt1.pdf", "chart.pcx", " Output"},
        {{"--source", dir_.file("source.pcx"), "--print", "--pdt", pdt, "--port", "lpt2"}, "lpt2.pdf", "source.pcx",
         " Reduced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        std::vector<std::string> args = {picture_, "--stitches", "4x2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const support::RunResult result = run(kTool, args);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::string pdf = dir_.file(c.printed);
        EXPECT_EQ(result.err, "The print was written to " + pdf + "\n");
        ASSERT_EQ(pages(pdf), 1);
        const std::string printed_text = text(pdf);
        EXPECT_NE(printed_text.find(picture_ + c.title), std::string::npos) << printed_text;
        EXPECT_TRUE(has_date_line(printed_text)) << printed_text;
        expect_printed(pdf, dir_.file(c.picture));
        fs::remove(pdf);
    }
    // Only the port asked for was printed to.
    EXPECT_FALSE(fs::exists(dir_.file("lpt1.pdf")));
}

TEST_F(PrintTool, TheDefaultTableIsBdPdtInTheCurrentDirectory) {
    // bd.pdt's "PDF file" prints Local on LPT1 to a dated file there.
    fs::copy_file(std::string(TESSIVAR_SOURCE_DIR) + "/pictures/bd.pdt", dir_.file("bd.pdt"));
    support::RunOptions options;
    options.program = kTool;
    options.args = {picture_, "--stitches", "4x2", "--chart", "chart.pcx", "--print"};
    options.workingDir = dir_.path().string();
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> printed;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().filename().string().rfind("chart-", 0) == 0) printed.push_back(entry.path().string());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(fs::path(printed[0]).extension(), ".pdf");
    EXPECT_EQ(pages(printed[0]), 1);
    EXPECT_NE(text(printed[0]).find(picture_ + " Output"), std::string::npos);
}

TEST_F(PrintTool, NetworkPrintingGoesToTheQueueThroughLp) {
    // An lp that records its arguments one a line and a copy of its last one.
    const std::string bin = dir_.file("bin");
    fs::create_directory(bin);
    const std::string lp = dir_.write("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + dir_.file("lp-args") +
                                                    "\nfor last; do :; done\ncp \"$last\" " + dir_.file("lp-spool") +
                                                    "\n");
    chmod(lp.c_str(), 0755);
    const std::string path = bin + ":" + std::getenv("PATH");
    const support::RunResult result =
        run(kTool, {picture_, "--stitches", "4x2", "--print", "--pdt", files_table(), "--network"}, {{"PATH", path}});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string args = read_file(dir_.file("lp-args"));
    const size_t spool_at = args.rfind("--\n") + 3;
    ASSERT_NE(spool_at, std::string::npos + 3) << args;
    const std::string spool = args.substr(spool_at, args.size() - spool_at - 1);
    EXPECT_EQ(args, "-d\nstudio\n-t\n" + picture_ + " Reduced\n--\n" + spool + "\n");
    EXPECT_FALSE(fs::exists(spool)) << "the spool goes once lp has it";
    EXPECT_EQ(pages(dir_.file("lp-spool")), 1);
    EXPECT_FALSE(fs::exists(dir_.file("lpt1.pdf")));
}

TEST_F(PrintTool, KitErrorsEndWithTheirMessageAndWhy) {
    const std::string locked = dir_.file("locked");
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms(0555));
    // An lp that refuses as CUPS's does, and a PATH where there is none.
    const std::string bin = dir_.file("bin");
    fs::create_directory(bin);
    const std::string lp = dir_.write("bin/lp", "#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    chmod(lp.c_str(), 0755);
    const std::string refusing_path = bin + ":" + std::getenv("PATH");
    const std::string empty = dir_.file("empty");
    fs::create_directory(empty);
    const std::string cups = table("cups.pdt", "cups:nowhere", "cups:", "cups:");
    const struct {
        const char* name;
        std::string pdt;
        std::string path;  // PATH, when not the test's own
        std::string message;
    } cases[] = {
        {"read-only target", table("locked.pdt", "file:" + locked + "/chart.pdf", "cups:", "cups:"), "",
         "Print error 3 -- Printer IO error\nCannot write " + locked + "/chart.pdf: Permission denied\n"},
        {"missing directory", table("gone.pdt", "file:" + dir_.file("gone/chart.pdf"), "cups:", "cups:"), "",
         "Print error 3 -- Printer IO error\nCannot write " + dir_.file("gone/chart.pdf") +
             ": No such file or directory\n"},
        {"no device", table("device.pdt", "dev:" + dir_.file("gone/lp0"), "cups:", "cups:"), "",
         "Print error 3 -- Printer IO error\nCannot write " + dir_.file("gone/lp0") + ": No such file or directory\n"},
        {"lp refuses", cups, refusing_path,
         "Print error 3 -- Printer IO error\nlp: The printer or class does not exist.\n"},
        {"no lp", cups, empty, "Print error 3 -- Printer IO error\nlp not found: is cups-client installed?\n"},
        // The editor would ask for a printer; the tool has nobody to ask.
        {"no current printer", table("none.pdt", "file:" + dir_.file("lpt1.pdf"), "cups:", "cups:", 0), "",
         "Print error 9 -- PDT has no installed printer\n"},
        {"no table", dir_.file("missing.pdt"), "", "Print error 6 -- PDT not found\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {picture_, "--stitches", "4x2", "--print", "--pdt", c.pdt};
        std::string program = kTool;
        // Root writes into a read-only directory: run as someone it binds.
        if (geteuid() == 0) {
            args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", kTool});
            program = "/usr/bin/setpriv";
        }
        std::vector<std::pair<std::string, std::string>> env;
        if (!c.path.empty()) env.push_back({"PATH", c.path});
        const support::RunResult result = run(program, args, env);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message);
    }
    EXPECT_TRUE(fs::is_empty(locked));
    EXPECT_FALSE(fs::exists(dir_.file("lpt1.pdf")));
}

TEST_F(PrintTool, PrintingOptionsAreChecked) {
    const std::vector<std::string> wrong[] = {
        {picture_, "--print", "--port", "lpt3"},
        {picture_, "--network"},
        {picture_, "--pdt", "x.pdt"},
        {picture_, "--print", "--pdt", std::string(kFileNameSize, 'a')},
    };
    for (const auto& args : wrong) {
        const support::RunResult result = run(kTool, args);
        EXPECT_EQ(result.status, 2) << args.back();
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
