#include "gridding/source_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/chart_colors.h"

namespace {

// A picture drawn in letters, each letter a colour: '#' black, others their
// own; values are given to the letters in the order of `order`, as a file's
// palette would.
SourcePicture drawn(const std::vector<std::string>& rows, const std::string& order) {
    SourcePicture p;
    p.width = int(rows[0].size());
    p.height = int(rows.size());
    for (size_t v = 0; v < order.size(); ++v) {
        const uint8_t c = uint8_t(order[v]);
        p.colours[v] = order[v] == '#' ? Rgb{0, 0, 0} : Rgb{c, uint8_t(255 - c), uint8_t(c / 2)};
    }
    for (const std::string& row : rows)
        for (const char letter : row) p.values.push_back(uint8_t(order.find(letter)));
    return p;
}

// The letter whose colour c is.
char letter_of(Rgb c, const SourcePicture& p, const std::string& order) {
    for (size_t v = 0; v < order.size(); ++v)
        if (p.colours[v].r == c.r && p.colours[v].g == c.g && p.colours[v].b == c.b) return order[v];
    return '?';
}

// The layout as letters again: '|' a grid line, else the letter of the kept
// colour there.
std::vector<std::string> letters(const LaidOutSource& laid, const SourcePicture& p, const std::string& order) {
    std::vector<std::string> rows(size_t(p.height));
    for (size_t i = 0; i < laid.values.size(); ++i) {
        const int k = kept_color_at(laid.values[i]);
        rows[i / size_t(p.width)] += k >= 0 ? letter_of(laid.kept[size_t(k)], p, order) : '|';
    }
    return rows;
}

TEST(SourceLayout, GridLinesByTheirPlaceAndKeptColoursByUseWhateverThePaletteOrder) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> laid;  // in letters
        std::string kept;               // the kept colours' letters, in order
    } cases[] = {
        {"a lattice, a black stitch inside it",
         {"#######", "#aa#bb#", "#aa#bb#", "#######", "#cc####", "#cc####", "#######"},
         {"|||||||", "|aa|bb|", "|aa|bb|", "|||||||", "|cc|##|", "|cc|##|", "|||||||"},
         "abc#"},
        // Framed in black, but the inner lines are not whole: no grid.
        {"a frame is no lattice", {"#####", "#a#a#", "#aaa#", "#####"}, {"#####", "#a#a#", "#aaa#", "#####"}, "#a"},
        // Equal uses rank by where they first appear.
        {"ties", {"bbaa", "ccdd"}, {"bbaa", "ccdd"}, "bacd"},
        {"most used first", {"abbb", "cccc"}, {"abbb", "cccc"}, "cba"},
    };
    for (const auto& c : cases) {
        for (const std::string& order : {std::string("#abcd"), std::string("dcba#")}) {
            SCOPED_TRACE(std::string(c.name) + ", palette " + order);
            const SourcePicture p = drawn(c.rows, order);
            const LaidOutSource laid = lay_out_source(p, std::nullopt);
            EXPECT_EQ(letters(laid, p, order), c.laid);
            std::string kept;
            for (const Rgb& k : laid.kept) kept += letter_of(k, p, order);
            EXPECT_EQ(kept, c.kept);
        }
    }
}

TEST(SourceLayout, OurConventionIsKeptAndACarriedGridPlacesTheLines) {
    SourcePicture ours = drawn({"ab", "ba"}, "#ab");
    ours.values = {2, 3, 0, 16};
    EXPECT_TRUE(follows_chart_layout(ours, 23));
    EXPECT_FALSE(follows_chart_layout(ours, 15)) << "index 16 on a 16-colour display";
    ours.values = {2, 3, 1, 2};
    EXPECT_FALSE(follows_chart_layout(ours, 23)) << "the fixed light grey is no stitch";
    ours.colours[0] = {9, 9, 9};
    ours.values = {0, 2, 2, 2};
    EXPECT_FALSE(follows_chart_layout(ours, 23)) << "0 that is not black";

    // Lines where the record says, whatever their colour.
    const SourcePicture p = drawn({"aaaaa", "abbab", "aaaaa"}, "ab");
    const LaidOutSource laid = lay_out_source(p, GridRecord{2, 1, 2, 2, true});
    EXPECT_EQ(letters(laid, p, "ab"), (std::vector<std::string>{"|||||", "|b|a|", "|||||"}));
}

}  // namespace
