// The Project menu's exports, by keyboard on the headless display: a
// gridded source loaded, Export PDF Pattern and Export OXS to names typed or
// proposed, read back by poppler and xmllint and
// compared with what tessivar-chart writes from the same source.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/blocks_picture.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/user_script.h"
#include "support/xml_query.h"

namespace {

namespace fs = std::filesystem;
using namespace support::user;
using support::printed::pages;
using support::printed::run;
using support::printed::text;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

class ExportRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The gridded source: the blocks picture as 4 x 2 stitches of 10 x 10.
        support::make_blocks_pcx(dir_);
        ASSERT_EQ(run(kTool, {dir_.file("blocks.pcx"), "--stitches", "4x2", "--source", dir_.file("source.pcx")}).status,
                  0);
    }
    support::RunResult run_editor(const std::string& script) {
        support::RunOptions options;
        options.script = "wait 100\n" + script + "key q\n";
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    support::TempDir dir_;
};

TEST_F(ExportRoad, BothExportsWriteWhatTheToolWritesFromTheSameSource) {
    const support::RunResult result = run_editor(load_source("source.pcx") +
                                                 // A name typed.
                                                 "key e\n" + choose_file("pattern.pdf") +
                                                 // The proposed name: the source's, with .oxs.
                                                 "key x\nwait 50\nkey enter\nwait 100\n");
    ASSERT_EQ(result.status, 0) << result.err;

    const std::string pdf = dir_.file("pattern.pdf"), oxs = dir_.file("source.oxs");
    ASSERT_EQ(pages(pdf), 2) << "the key page and one chart page";
    const std::string pattern = text(pdf);
    EXPECT_NE(pattern.find("source.pcx"), std::string::npos) << pattern;

    int status = -1;
    EXPECT_EQ(support::xpath(oxs, "string(//properties/@chartwidth)", &status), "4");
    EXPECT_EQ(status, 0) << "well-formed";
    EXPECT_EQ(support::xpath(oxs, "string(//properties/@chartheight)"), "2");
    EXPECT_EQ(support::xpath(oxs, "count(//stitch)"), "8");

    // The tool, from the same source: the same pattern text and OXS file.
    ASSERT_EQ(run(kTool, {dir_.file("source.pcx"), "--gridded", "--stitches", "4x2", "--pdf", dir_.file("tool.pdf"), "--oxs",
                          dir_.file("tool.oxs")})
                  .status,
              0);
    EXPECT_EQ(text(dir_.file("tool.pdf")), pattern);
    EXPECT_EQ(support::printed::read_file(dir_.file("tool.oxs")), support::printed::read_file(oxs));
}

TEST_F(ExportRoad, WithoutAGriddedSourceTheExportsAreNotOffered) {
    const support::RunResult result = run_editor("key e\nwait 50\nkey enter\nwait 50\nkey x\nwait 50\nkey enter\nwait 50\n");
    ASSERT_EQ(result.status, 0) << result.err;
    for (const auto& entry : fs::directory_iterator(dir_.path()))
        EXPECT_TRUE(entry.path().extension() != ".pdf" && entry.path().extension() != ".oxs") << entry.path();
}

}  // namespace
