// OXS files read as charts: one written by another program's rules (item
// indices, four-space thread numbers, code-point symbols, part stitches,
// knots and other line kinds), malformed and oversized ones refused with
// the line and element, and our own export read back unchanged.
#include "chart/oxs_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written by hand from the format's published description, as another
// pattern program lays it out: the cloth item first, palette items out of
// order, a cloth stitch that is no stitch, and what this chart cannot hold.
constexpr const char* kOtherProgramsFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart>
  <format comments01="Designed to allow interchange of basic pattern data"/>
  <properties oxsversion="1.0" software="Ursa Software" chartheight="3" chartwidth="4"
              charttitle="Piggies" stitchesperinch="18" palettecount="2"/>
  <palette>
    <palette_item index="0" number="cloth" name="cloth" color="F0E8D8"/>
    <palette_item index="2" number="Anchor    403" name="Black" color="1E1E1E" symbol="9650"/>
    <palette_item index="1" number="DMC    321" name="Red" color="C72B3B" symbol="100" strands="2"/>
  </palette>
  <fullstitches>
    <stitch x="0" y="0" palindex="1"/>
    <stitch x="3" y="0" palindex="2" marked="true"/>
    <stitch x="1" y="2" palindex="0"/>
    <stitch x="2" y="2" palindex="1"/>
  </fullstitches>
  <partstitches>
    <partstitch x="1" y="1" palindex1="1" palindex2="0" direction="2"/>
    <partstitch x="2" y="1" palindex1="2" palindex2="0" direction="1"/>
  </partstitches>
  <backstitches>
    <backstitch x1="0" y1="0" x2="4" y2="3" palindex="2" objecttype="backstitch" sequence="0"/>
    <backstitch x1="1" x2="1" y1="3" y2="0" palindex="1" objecttype="backstitch" sequence="1"/>
    <backstitch x1="2.5" x2="3" y1="1" y2="1" palindex="1" objecttype="backstitch" sequence="2"/>
    <backstitch x1="3" x2="2" y1="2" y2="2" palindex="1" objecttype="daisy" sequence="0"/>
  </backstitches>
  <ornaments_inc_knots_and_beads>
    <object x1="2" y1="3.5" palindex="1" objecttype="knot"/>
    <object x1="1" y1="1" palindex="2" objecttype="knot"/>
  </ornaments_inc_knots_and_beads>
  <commentboxes/>
</chart>
)";

TEST(OxsImport, OpensAFileWrittenByAnotherProgramsRulesAndCountsWhatItLeavesOut) {
    // The second argument is the number of colours a chart may keep; 20 is well above what this
    // file needs.
    const OxsReading r = read_oxs(kOtherProgramsFile, 20);
    // An ASSERT, because after a refusal the checks on the chart's contents would mean nothing.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.chart.title, "Piggies");
    EXPECT_EQ(r.chart.width, 4);
    EXPECT_EQ(r.chart.height, 3);
    EXPECT_EQ(r.chart.stitches_per_inch, 18);
    // By index, not file order; the cloth is no colour of the chart.
    ASSERT_EQ(r.chart.colors.size(), 2u);
    // Palette index 1 becomes colour 0 and index 2 colour 1, although the file lists them the
    // other way round. The run of spaces in the thread number is kept as it stands.
    EXPECT_EQ(r.chart.colors[0].number, "DMC    321");
    EXPECT_EQ(r.chart.colors[0].name, "Red");
    EXPECT_EQ((std::vector<int>{r.chart.colors[0].red, r.chart.colors[0].green, r.chart.colors[0].blue}),
              (std::vector<int>{0xC7, 0x2B, 0x3B}));
    EXPECT_EQ(r.chart.colors[0].symbol, U'd') << "a decimal symbol is a code point";
    EXPECT_EQ(r.chart.colors[1].number, "Anchor    403");
    // Code point 9650 is 25B2 in hex, the black triangle.
    EXPECT_EQ(r.chart.colors[1].symbol, U'▲');
    // Row by row from the top, four to a row, with -1 for an empty square. The stitch at 2,2 lands
    // at 2 * 4 + 2 = 10; the one at 1,2 uses the cloth's index 0 and so leaves its square empty.
    EXPECT_EQ(r.chart.stitches, (std::vector<int>{0, -1, -1, 1,   //
                                                  -1, -1, -1, -1,  //
                                                  -1, -1, 0, -1}));
    // Two corners and a colour number. Corners run from 0 to the width and height inclusive, so
    // 4,3 is valid on a 4 x 3 chart. The second line lists its attributes in another order, which
    // must not matter.
    EXPECT_EQ(r.chart.back_stitches, (std::vector<BackStitch>{{0, 0, 4, 3, 1}, {1, 3, 1, 0, 0}}));
    // What is left out is counted by kind and does not fail the reading. Both knots are dropped,
    // even the one on a whole corner; the line starting at x 2.5 is the one off the corners, and
    // the daisy is the other kind.
    EXPECT_EQ(r.left_out, (std::vector<std::string>{"2 part stitches", "2 knot", "1 line of another kind",
                                                     "1 back stitch off the stitch corners"}));
}

TEST(OxsImport, RefusesMalformedFilesNamingTheLineAndElement) {
    struct Case {
        const char* text;
        const char* error;
    };
    const std::string head = "<chart>\n<properties chartwidth=\"3\" chartheight=\"2\"/>\n"
                             "<palette><palette_item index=\"0\" color=\"FFFFFF\"/>\n"
                             "<palette_item index=\"1\" color=\"102030\"/></palette>\n";
    // On this 3 x 2 chart a stitch may have x from 0 to 2, but a back stitch corner may reach 3,
    // so 4 is the first that fails. Index 0 is refused for a back stitch, whereas a full stitch on
    // it counts as bare cloth. The last two cases are broken XML: a stitch that is not closed, and
    // a chart that ends too early.
    const Case cases[] = {
        {"<fullstitches><stitch x=\"1\" y=\"1\" palindex=\"9\"/></fullstitches></chart>",
         "line 5: stitch palindex 9 is not in the palette"},
        {"<fullstitches>\n<stitch x=\"3\" y=\"0\" palindex=\"1\"/></fullstitches></chart>",
         "line 6: stitch at 3,0 lies outside the 3 x 2 chart"},
        {"<fullstitches><stitch x=\"a\" y=\"0\" palindex=\"1\"/></fullstitches></chart>",
         "line 5: stitch x \"a\" is not a whole number"},
        {"<fullstitches><stitch y=\"0\" palindex=\"1\"/></fullstitches></chart>", "line 5: stitch has no x"},
        {"<backstitches><backstitch x1=\"0\" y1=\"0\" x2=\"4\" y2=\"0\" palindex=\"1\"/></backstitches></chart>",
         "line 5: backstitch from 0,0 to 4,0 lies outside the 3 x 2 chart"},
        {"<backstitches><backstitch x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" palindex=\"0\"/></backstitches></chart>",
         "line 5: backstitch palindex 0 is not in the palette"},
        {"<fullstitches><stitch x=\"0\" y=\"0\" palindex=\"1\"></fullstitches></chart>",
         "line 5: mismatched tag"},
        {"<fullstitches/>", "line 5: no element found"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_oxs(head + c.text, 20).error, c.error) << c.text;

    EXPECT_EQ(read_oxs("<pattern/>", 20).error, "line 1: pattern is no OXS chart (its first element is not chart)");
    EXPECT_EQ(read_oxs("<chart><palette><palette_item color=\"12345G\"/></palette></chart>", 20).error,
              "line 1: palette_item color \"12345G\" is not a colour of six hex digits");
    // 4096 * 2048 is 8388608, twice the limit. A width of 0 in the next check gets the same
    // message, so it covers sizes with no stitches too.
    EXPECT_EQ(read_oxs("<chart><properties chartwidth=\"4096\" chartheight=\"2048\"/></chart>", 20).error,
              "line 1: properties chartwidth 4096 by chartheight 2048 is beyond a chart's 4194304 stitches");
    EXPECT_EQ(read_oxs("<chart><properties chartwidth=\"0\" chartheight=\"2\"/></chart>", 20).error,
              "line 1: properties chartwidth 0 by chartheight 2 is beyond a chart's 4194304 stitches");
}

// A palette larger than a chart keeps is cut to the colours the stitches
// use; more used colours than that are refused.
TEST(OxsImport, KeepsAtMostTheColoursAChartCanKeep) {
    std::string text = "<chart><properties chartwidth=\"3\" chartheight=\"1\"/><palette>"
                       "<palette_item index=\"0\" color=\"FFFFFF\"/>";
    // The decimal digits are read as hex, so index 1 gets blue 0x11 and index 4 blue 0x14. The
    // blue value thus tells which palette item a kept colour came from.
    for (int i = 1; i <= 4; ++i)
        text += "<palette_item index=\"" + std::to_string(i) + "\" color=\"0000" + std::to_string(10 + i) + "\"/>";
    text += "</palette><fullstitches><stitch x=\"0\" y=\"0\" palindex=\"4\"/>"
            "<stitch x=\"1\" y=\"0\" palindex=\"2\"/>";
    // Kept apart so that the last check can add one more stitch before the elements are closed.
    const std::string end = "</fullstitches></chart>";

    // With room for all four colours none is dropped, though the stitches use just two.
    EXPECT_EQ(read_oxs(text + end, 4).chart.colors.size(), 4u);
    const OxsReading cut = read_oxs(text + end, 2);
    ASSERT_EQ(cut.error, "");
    ASSERT_EQ(cut.chart.colors.size(), 2u);
    // Indices 2 and 4 are used and stay in palette order, so index 2 comes first with blue 0x12.
    // The stitches are renumbered to match: the first square, on index 4, becomes colour 1 and the
    // second colour 0.
    EXPECT_EQ(cut.chart.colors[0].blue, 0x12);
    EXPECT_EQ(cut.chart.stitches, (std::vector<int>{1, 0, -1}));

    // A third used colour cannot be cut. This message names no line, since it concerns the palette
    // as a whole.
    EXPECT_EQ(read_oxs(text + "<stitch x=\"2\" y=\"0\" palindex=\"3\"/>" + end, 2).error,
              "the palette uses 3 colours; a chart keeps at most 2");
}

TEST(OxsImport, ReadsOurOwnExportBackUnchanged) {
    OxsChart chart;
    // The ampersand and the quotes must be escaped in an XML attribute and come back as plain
    // characters.
    chart.title = "Tom & \"Jerry\"";
    chart.width = 3;
    chart.height = 2;
    chart.stitches_per_inch = 16;
    // Covers an empty thread number, a colour without a symbol (0), symbols beyond ASCII, and
    // 0x0B, which has to be written with its leading zero to make six hex digits.
    chart.colors = {{"DMC 310", "Black", 0, 0, 0, U'○'}, {"", "Kept color 1", 0xA0, 0x0B, 0xFF, 0},
                    {"Anchor 1", "White", 0xFF, 0xFF, 0xFE, U'▓'}};
    chart.stitches = {0, 1, -1, 1, 2, 0};
    // Includes the far corner 3,2 and a line that runs from right to left; the direction of a line
    // has to survive as well.
    chart.back_stitches = {{0, 0, 3, 2, 2}, {3, 0, 0, 2, 0}, {1, 1, 1, 2, 1}};
    const OxsReading r = read_oxs(oxs_text(chart), 20);
    ASSERT_EQ(r.error, "");
    // Whatever the export writes, the reader must be able to hold: nothing may be counted as left
    // out.
    EXPECT_TRUE(r.left_out.empty());
    EXPECT_EQ(r.chart.title, chart.title);
    EXPECT_EQ(r.chart.stitches_per_inch, 16);
    EXPECT_EQ(r.chart.stitches, chart.stitches);
    EXPECT_EQ(r.chart.back_stitches, chart.back_stitches);
    // Stops here if the sizes differ, since the loop below indexes both lists with the same i.
    ASSERT_EQ(r.chart.colors.size(), chart.colors.size());
    for (size_t i = 0; i < chart.colors.size(); ++i) {
        const OxsColor &a = r.chart.colors[i], &b = chart.colors[i];
        // Ties the six fields together so that one comparison covers a whole colour.
        EXPECT_EQ(std::tie(a.number, a.name, a.red, a.green, a.blue, a.symbol),
                  std::tie(b.number, b.name, b.red, b.green, b.blue, b.symbol));
    }
}

}  // namespace
