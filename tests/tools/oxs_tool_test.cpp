// tessivar-chart opens an OXS file as the gridded source and saves it again:
// xmllint finds the same stitches, threads, symbols and back stitches; what
// the file holds beyond a chart is reported, a broken file refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/xml_query.h"

namespace {

// Wrapping the macro in std::string makes the + a string concatenation; two plain literals could
// not be added.
const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

// Two DMC threads in their own colours, a symbol of ours (▲) for one.
constexpr const char* kPattern = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart>
<properties oxsversion="1.0" chartwidth="5" chartheight="4" charttitle="Two" stitchesperinch="14" palettecount="2"/>
<palette>
<palette_item index="0" number="cloth" name="cloth" color="FFFFFF"/>
<palette_item index="1" number="DMC 310" name="Black" color="000000" symbol="&#x25B2;"/>
<palette_item index="2" number="DMC 321" name="Red" color="C72B3B"/>
</palette>
<fullstitches>
<stitch x="0" y="0" palindex="1"/><stitch x="4" y="0" palindex="2"/><stitch x="2" y="3" palindex="2"/>
</fullstitches>
<partstitches><partstitch x="1" y="1" palindex1="1" palindex2="0" direction="1"/></partstitches>
<backstitches>
<backstitch x1="0" y1="0" x2="5" y2="4" palindex="2" objecttype="backstitch" sequence="0"/>
<backstitch x1="1" y1="4" x2="1" y2="0" palindex="1" objecttype="backstitch" sequence="1"/>
</backstitches>
</chart>
)";

TEST(OxsTool, OpensAnOxsAsTheGriddedSourceAndSavesTheSamePattern) {
    support::TempDir dir;
    const std::string in = dir.write("two.oxs", kPattern), out = dir.file("again.oxs");
    // One run covers both outputs: --oxs saves the pattern again, while --source writes a picture,
    // which is what brings the back stitch warning checked below.
    const support::RunResult run =
        run_tool({in, "--gridded", "--threads", "dmc", "--oxs", out, "--source", dir.file("source.png")});
    // Stops here on failure, since the queries below read the file this run should have saved.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "stitches 5 4 size 8 8 lines 0\n");
    // What is left out is only reported: the run still exits with 0. The search is for a substring
    // because stderr carries the picture warning too.
    EXPECT_NE(run.err.find("Left out of two.oxs, which a chart here cannot hold: 1 part stitch"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("A picture keeps the stitches but not the back stitches"), std::string::npos) << run.err;

    auto q = [&](const std::string& expression) { return support::xpath(out, expression); };
    EXPECT_EQ(q("string(//properties/@chartwidth)") + "x" + q("string(//properties/@chartheight)"), "5x4");
    // The part stitch is a partstitch element, so it would not match here; 3 of the 20 cells are
    // stitched, and the 17 bare ones must not be written as stitches.
    EXPECT_EQ(q("count(//stitch)"), "3");
    // Goes from the stitch's palindex to the palette item of that index, so the saved palette may
    // be in another order. A missing stitch gives an empty string and fails the comparison.
    EXPECT_EQ(q("string(//palette_item[@index=//stitch[@x=0 and @y=0]/@palindex]/@number)"), "DMC 310");
    // The symbol went in as the character reference for U+25B2; these are its three UTF-8 bytes.
    EXPECT_EQ(q(R"(string(//palette_item[@number="DMC 310"]/@symbol))"), "\xE2\x96\xB2");
    EXPECT_EQ(q("string(//palette_item[@index=//stitch[@x=4 and @y=0]/@palindex]/@number)"), "DMC 321");
    EXPECT_EQ(q("string(//palette_item[@index=//stitch[@x=2 and @y=3]/@palindex]/@color)"), "C72B3B");
    EXPECT_EQ(q(R"(count(//backstitch[@objecttype="backstitch"]))"), "2");
    // Ends of back stitches are grid corners, not cells, so x runs to 5 and y to 4 on a chart of 5
    // x 4.
    EXPECT_EQ(q("string(//palette_item[@index=//backstitch[@x1=0 and @y1=0 and @x2=5 and @y2=4]/@palindex]/@number)"),
              "DMC 321");
    // This line runs upwards, from y 4 to y 0; the query matches only if its ends are saved in the
    // same order.
    EXPECT_EQ(q("string(//palette_item[@index=//backstitch[@x1=1 and @y1=4 and @x2=1 and @y2=0]/@palindex]/@number)"),
              "DMC 310");
}

TEST(OxsTool, RefusesABrokenOxsWithItsLine) {
    support::TempDir dir;
    std::string broken = kPattern;
    // The text searched for runs on into the next stitch, which singles out the one at x=4; the 12
    // characters replaced are just its palindex attribute. The palette holds 0 to 2, so 7 matches
    // nothing.
    broken.replace(broken.find("palindex=\"2\"/><stitch x=\"2\""), 12, "palindex=\"7\"");
    const support::RunResult run = run_tool({dir.write("broken.oxs", broken), "--gridded"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.oxs is not a chart to open: line 10: stitch palindex 7 is not in the palette"),
              std::string::npos)
        << run.err;
}

}  // namespace
