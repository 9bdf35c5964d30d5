/*
 * Checks that palette writes and reads stop at the number of colours the current display mode has.
 * The tests write straight into one shared palette array, so the fixture saves all 256 entries and
 * puts them back afterwards. Each test selects its mode before it touches the palette.
 */
#include <gtest/gtest.h>

#include "platform/graphics/kit.h"
#include "platform/graphics/screen.h"

namespace {

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { std::copy_n(kit::DisplayPalette(), 256, saved); }
    void TearDown() override {
        std::copy_n(saved, 256, kit::DisplayPalette());
        SetCurrentDisplayMode(nullptr);
    }
    _palData saved[256];
};

TEST_F(PaletteTest, WritesStayWithinTheModesColours) {
    SetCurrentDisplayMode(FindDisplayMode(0x232));  // 16 colours
    _palData entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {static_cast<uint16_t>(i), 1, 2};
    const _palData entry17 = kit::DisplayPalette()[17];
    kit::ClearScreenDirty();
    WritePalette(0, 0, 255, entries);
    EXPECT_TRUE(kit::ScreenDirty());
    EXPECT_EQ(kit::DisplayPalette()[15].palRed, 15);
    EXPECT_EQ(kit::DisplayPalette()[17].palRed, entry17.palRed);

    // entries[0] stands for the first entry asked for, even when it is cut off.
    WritePalette(0, -2, 1, entries);
    // The range -2..1 pairs entries[2] with colour 0 and entries[3] with colour 1, hence 2 and 3.
    EXPECT_EQ(kit::DisplayPalette()[0].palRed, 2);
    EXPECT_EQ(kit::DisplayPalette()[1].palRed, 3);

    _palData read[4] = {};
    ReadPalette(0, 14, 17, read);
    EXPECT_EQ(read[0].palRed, 14);
    EXPECT_EQ(read[1].palRed, 15);
    EXPECT_EQ(read[2].palGreen, 0) << "beyond the mode: not read";
}

TEST_F(PaletteTest, TwoHundredFiftySixColoursAndMonochrome) {
    SetCurrentDisplayMode(FindDisplayMode(0x234));
    _palData entry{0x1234, 0x5678, 0x9ABC};
    WritePalette(0, 255, 255, &entry);
    _palData back{};
    // The range runs on to 300 but back holds one entry, so the read has to end at colour 255.
    ReadPalette(0, 255, 300, &back);
    EXPECT_EQ(back.palBlue, 0x9ABC);

    SetCurrentDisplayMode(FindDisplayMode(0x42));  // monochrome: two entries
    _palData two[3] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    WritePalette(0, 0, 2, two);
    EXPECT_EQ(kit::DisplayPalette()[1].palRed, 2);
    EXPECT_NE(kit::DisplayPalette()[2].palRed, 3);
}

}  // namespace
