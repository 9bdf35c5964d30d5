// The OXS text read back by expat: the elements pattern programs look for,
// the palette with the cloth first, one full stitch per coloured stitch,
// texts that survive any title, and the symbols as characters.
#include "chart/oxs_export.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>


namespace {

// The root has depth 0 and its sections depth 1. Keeping the attributes in a map makes the
// comparisons independent of the order in which they were written.
struct Element {
    std::string name;
    int depth;
    std::map<std::string, std::string> attributes;
};

// Every element in document order; false when expat finds the text malformed.
bool parse(const std::string& xml, std::vector<Element>& elements) {
    // Expat takes plain function pointers, so the handlers cannot capture anything; they reach the
    // list and the current depth through the user data pointer. The state must outlive the
    // XML_Parse call.
    struct State {
        std::vector<Element>* elements;
        int depth = 0;
    } state{&elements};
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* s = static_cast<State*>(data);
            // The element takes the depth before the increment, so its children come out one
            // deeper, until the end handler steps back.
            Element e{name, s->depth++, {}};
            // Expat passes names and values alternately and ends the list with a null pointer,
            // hence the steps of two.
            for (int i = 0; attributes[i]; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
            s->elements->push_back(e);
        },
        [](void* data, const XML_Char*) { --static_cast<State*>(data)->depth; });
    // XML_TRUE marks this as the last piece of input, so text that stops before its elements are
    // closed counts as an error too. Elements met before an error stay in the list.
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

// Finds elements at any depth and returns copies in document order, so the stitches can be
// compared as a sequence.
std::vector<Element> named(const std::vector<Element>& all, const std::string& name) {
    std::vector<Element> found;
    for (const Element& e : all)
        if (e.name == name) found.push_back(e);
    return found;
}

OxsChart three_by_two() {
    OxsChart chart;
    chart.title = "Roses";
    chart.width = 3;
    chart.height = 2;
    chart.stitches_per_inch = 16;
    chart.colors = {{"DMC 310", "Black", 0, 0, 0, U'○'}, {"", "Kept color 1", 0xA0, 0x0B, 0xFF, 0}};
    // Indexes into colors, row by row, three to a row; -1 is bare cloth. The gap is at x = 2, y =
    // 0.
    chart.stitches = {0, 1, -1, 1, 1, 0};
    return chart;
}

TEST(OxsExport, HasTheSectionsPropertiesPaletteAndStitchesOfTheChart) {
    std::vector<Element> xml;
    ASSERT_TRUE(parse(oxs_text(three_by_two()), xml));
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(xml[0].name, "chart");
    std::vector<std::string> sections;
    for (const Element& e : xml)
        if (e.depth == 1) sections.push_back(e.name);
    EXPECT_EQ(sections, (std::vector<std::string>{"format", "properties", "palette", "fullstitches", "backstitches"}));

    // The attributes are copied, because the list that named() returns is gone at the end of the
    // statement.
    const auto properties = named(xml, "properties").at(0).attributes;
    EXPECT_EQ(properties.at("oxsversion"), "1.0");
    EXPECT_EQ(properties.at("software"), "Tessivar Stitch Editor");
    EXPECT_EQ(properties.at("chartwidth"), "3");
    EXPECT_EQ(properties.at("chartheight"), "2");
    EXPECT_EQ(properties.at("charttitle"), "Roses");
    EXPECT_EQ(properties.at("stitchesperinch"), "16");
    EXPECT_EQ(properties.at("stitchesperinch_y"), "16");
    EXPECT_EQ(properties.at("palettecount"), "2") << "the cloth is not counted";

    const auto items = named(xml, "palette_item");
    ASSERT_EQ(items.size(), 3u);
    // Comparing whole maps also proves that no further attribute was written, which is how the
    // missing number and symbol of the second colour are checked.
    EXPECT_EQ(items[0].attributes, (std::map<std::string, std::string>{
                                       {"index", "0"}, {"number", "cloth"}, {"name", "cloth"}, {"color", "FFFFFF"}}));
    EXPECT_EQ(items[1].attributes, (std::map<std::string, std::string>{{"index", "1"},
                                                                        {"number", "DMC 310"},
                                                                        {"name", "Black"},
                                                                        {"color", "000000"},
                                                                        {"symbol", "\xE2\x97\x8B"}}));
    EXPECT_EQ(items[2].attributes, (std::map<std::string, std::string>{
                                       {"index", "2"}, {"name", "Kept color 1"}, {"color", "A00BFF"}}))
        << "no thread number without a maker, no symbol for none";

    // Row by row from the top-left; the bare cloth stitch is left out.
    std::vector<std::string> stitches;
    for (const Element& e : named(xml, "stitch"))
        stitches.push_back(e.attributes.at("x") + "," + e.attributes.at("y") + ":" + e.attributes.at("palindex"));
    // The cloth takes palette index 0, so chart colour n is written as n + 1. The first row, 0, 1,
    // -1, gives indexes 1 and 2 and then nothing; the second, 1, 1, 0, gives 2, 2 and 1.
    EXPECT_EQ(stitches, (std::vector<std::string>{"0,0:1", "1,0:2", "0,1:2", "1,1:2", "2,1:1"}));
}

TEST(OxsExport, AnyTitleOrNameGivesAWellFormedFileThatReadsBackAsWritten) {
    struct Case {
        std::string text, read_back;
    };
    const Case cases[] = {
        {"Tom & \"Jerry\" <3>", "Tom & \"Jerry\" <3>"},
        {"tab\there\nline", "tab\there\nline"},
        {"Caf\xC3\xA9 \xE2\x9C\x82", "Caf\xC3\xA9 \xE2\x9C\x82"},
        {"latin1 caf\xE9", "latin1 caf?"},
        {"cut \xE2\x9C", "cut ??"},
        {"overlong \xC0\xAF", "overlong ??"},
        {"control \x01 char", "control ? char"},
        {"", ""},
    };
    for (const Case& c : cases) {
        OxsChart chart = three_by_two();
        chart.title = c.text;
        // The title and a colour's name go into different elements, so both are tried. Palette
        // item 1 is colors[0], after the cloth.
        chart.colors[0].name = c.text;
        std::vector<Element> xml;
        ASSERT_TRUE(parse(oxs_text(chart), xml)) << c.text;
        EXPECT_EQ(named(xml, "properties").at(0).attributes.at("charttitle"), c.read_back);
        EXPECT_EQ(named(xml, "palette_item").at(1).attributes.at("name"), c.read_back);
    }
}

TEST(OxsExport, AChartOfOnlyClothHasAnEmptyStitchList) {
    OxsChart chart = three_by_two();
    // Six entries match the chart's 3 x 2 size. The section itself must remain even with nothing
    // in it.
    chart.stitches.assign(6, -1);
    std::vector<Element> xml;
    ASSERT_TRUE(parse(oxs_text(chart), xml));
    EXPECT_TRUE(named(xml, "stitch").empty());
    EXPECT_EQ(named(xml, "fullstitches").size(), 1u);
}

TEST(OxsPaths, AreKnownByTheirExtensionInAnyCase) {
    EXPECT_TRUE(is_oxs_path("chart.oxs"));
    EXPECT_TRUE(is_oxs_path("/a/b/CHART.OXS"));
    // The ending alone decides, so ".oxs" in the middle does not count, and neither does a bare
    // "oxs" without its dot.
    EXPECT_FALSE(is_oxs_path("chart.oxs.pcx"));
    EXPECT_FALSE(is_oxs_path("oxs"));
    EXPECT_FALSE(is_oxs_path(""));
}

}  // namespace
