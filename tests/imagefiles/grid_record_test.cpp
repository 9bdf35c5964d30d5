// The grid record's text, and where it is found in the files that carry it:
// only there, and never past the bytes a damaged file has.
#include "imagefiles/grid_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes text_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(GridRecord, TextRoundTripsAndOtherTextIsNone) {
    const GridRecord g{101, 70, 3, 2, true};
    EXPECT_EQ(grid_record_text(g), "stitches 101 70 size 3 2 lines 1");
    const auto back = parse_grid_record(grid_record_text(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stitches_x, 101);
    EXPECT_EQ(back->stitch_size_y, 2);
    EXPECT_TRUE(back->grid_lines);
    for (const char* other : {"", "stitches 1 2 size 3 4", "stitches 1 2 size 3 4 lines 2",
                              "stitches 1 2 size 3 4 lines 0 and more", "size 3 4 stitches 1 2 lines 0"})
        EXPECT_FALSE(parse_grid_record(other)) << other;
}

TEST(GridRecord, FoundInEachFormatsPlaceAndNotPastADamagedChunk) {
    const std::string text = "stitches 4 2 size 10 10 lines 0";
    // A PNG of a signature and a header chunk only, with the text after it.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    png.resize(8 + 8 + 13 + 4);
    const Bytes with_text = png_with_text(png, kGridKeyword, text);
    ASSERT_TRUE(find_grid_record(with_text));
    EXPECT_EQ(find_grid_record(with_text)->stitches_x, 4);
    EXPECT_FALSE(find_grid_record(png_with_text(png, "Comment", text))) << "another keyword";

    // A FORM of one chunk, the record (its lengths are not looked at).
    Bytes whole = text_bytes(std::string("FORM\0\0\0\0ILBM", 12) + kGridChunkId);
    whole.insert(whole.end(), {0, 0, 0, uint8_t(text.size())});
    whole.insert(whole.end(), text.begin(), text.end());
    ASSERT_TRUE(find_grid_record(whole));
    EXPECT_EQ(find_grid_record(whole)->stitches_y, 2);
    EXPECT_FALSE(find_grid_record(Bytes(whole.begin(), whole.end() - 1))) << "the chunk ends early";

    Bytes pcx(128, 0);
    pcx[0] = 10;
    EXPECT_FALSE(find_grid_record(pcx)) << "an ordinary filler";
    std::memcpy(pcx.data() + kPcxGridAt, kGridChunkId, 4);
    std::memcpy(pcx.data() + kPcxGridAt + 4, text.data(), text.size());
    ASSERT_TRUE(find_grid_record(pcx));
    std::memset(pcx.data() + kPcxGridAt + 4, 'x', kPcxGridEnd - kPcxGridAt - 4);
    EXPECT_FALSE(find_grid_record(pcx)) << "no end to the text within the header";
}

}  // namespace
