// The PDF pattern and the print refuse a chart of more pages than the limit
// (500, or tessivar-chart --max-pages N) before writing anything, saying how
// many pages it would take and how to make it fewer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

// Pages a run of total stitches takes at per_page a page, each page after
// the first repeating two of the one before.
int pages_along(int total, int per_page) { return 1 + (total - per_page + (per_page - 2) - 1) / (per_page - 2); }

std::string pattern_refusal(int pages, int limit) {
    return "The pattern would take " + std::to_string(pages) + " pages, more than " + std::to_string(limit) +
           ": put more stitches on a page (--page-stitches) or use fewer stitches\n";
}

TEST(PageLimit, AHugePatternIsRefusedAtFiveHundredPages) {
    // 1500 x 1500 stitches at 50 x 70 a page: 32 x 23 chart pages and the key.
    support::TempDir dir;
    const std::string picture = dir.file("big.png");
    ASSERT_EQ(std::system(("ppmmake red 1500 1500 | pnmtopng > " + picture).c_str()), 0);
    const int pages = 1 + pages_along(1500, 50) * pages_along(1500, 70);
    ASSERT_EQ(pages, 737);
    const support::RunResult run = run_tool({picture, "--colors", "1", "--pdf", dir.file("big.pdf")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, pattern_refusal(pages, 500));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "nothing written";
}

TEST(PageLimit, MaxPagesMovesTheLimit) {
    // 40 x 20 stitches at 10 x 10 a page: 5 x 3 chart pages and the key.
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const int pages = 1 + pages_along(40, 10) * pages_along(20, 10);
    ASSERT_EQ(pages, 16);
    const std::string pdf = dir.file("p.pdf");
    const support::RunResult refused = run_tool({picture, "--pdf", pdf, "--page-stitches", "10x10", "--max-pages", "15"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, pattern_refusal(pages, 15));
    EXPECT_FALSE(fs::exists(pdf));

    const support::RunResult written = run_tool({picture, "--pdf", pdf, "--page-stitches", "10x10", "--max-pages", "16"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(support::printed::pages(pdf), pages) << "poppler's count";
}

TEST(PageLimit, APrintOfMorePagesIsRefusedBeforeAnything) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const std::string printed = dir.file("printed.pdf");
    const std::string table = dir.write(
        "small.pdt", "[table]\nformat = 1\ncurrent = 1\n\n[printer]\nname = Strip\nmodel = R\nlanguage = pdf\n"
                     "media = 60x40mm\nmargins = 5mm\nres = 75x75 150x150 300x300\nlpt1 = file:" + printed + "\n");
    const std::vector<std::string> print = {picture, "--chart", dir.file("c.pcx"), "--square", "30x30",
                                            "--print", "--pdt", table};
    // Without a limit in the way it prints on more than one page.
    const support::RunResult whole = run_tool(print);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const int pages = support::printed::pages(printed);
    ASSERT_GT(pages, 1);
    fs::remove(printed);

    std::vector<std::string> limited = print;
    limited.insert(limited.end(), {"--max-pages", std::to_string(pages - 1)});
    const support::RunResult refused = run_tool(limited);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "The print would take " + std::to_string(pages) + " pages, more than " +
                               std::to_string(pages - 1) + ": print a chart of fewer stitches or smaller squares\n");
    EXPECT_FALSE(fs::exists(printed));
}

TEST(PageLimit, MaxPagesIsChecked) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{picture, "--pdf", dir.file("p.pdf"), "--max-pages", "0"}, "--max-pages takes a number of pages"},
        {{picture, "--max-pages", "10"}, "--max-pages needs --pdf OUT or --print"},
    };
    for (const auto& c : cases) {
        const support::RunResult run = run_tool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
