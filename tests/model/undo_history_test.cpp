// The undo history: steps kept, handed back for undo and redo, bounded.
#include "model/undo_history.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A touch-up of one stitch: a 2 x 2 rectangle of window 2 from 'before' to 'after'.
UndoStep Stroke(uint8_t before, uint8_t after) {
    UndoStep step;
    PixelChange change;
    change.window = 2;
    // The rectangle's ends are inclusive: columns 4 to 5 and rows 6 to 7 make 4 pixels, the length
    // of the vector.
    change.before = {40, 30, {4, 6, 5, 7}, std::vector<uint8_t>(4, before)};
    change.after = {40, 30, {4, 6, 5, 7}, std::vector<uint8_t>(4, after)};
    step.pixels.push_back(change);
    return step;
}

// A null step gives 0xFF, a value no stroke here uses, so a missing step fails the comparison
// instead of crashing the test.
uint8_t BeforeValue(const UndoStep* step) { return step ? step->pixels[0].before.pixels[0] : 0xFF; }
uint8_t AfterValue(const UndoStep* step) { return step ? step->pixels[0].after.pixels[0] : 0xFF; }

TEST(UndoHistory, UndoesNewestFirstAndRedoesInOrder) {
    UndoHistory history;
    EXPECT_FALSE(history.can_undo());
    EXPECT_EQ(history.undo(), nullptr);
    EXPECT_EQ(history.redo(), nullptr);
    // The strokes form a chain, 0 to 1, 1 to 2 and 2 to 3, so a step is known by either of its
    // values.
    for (uint8_t i = 1; i <= 3; ++i) history.record(Stroke(i - 1, i));

    EXPECT_EQ(BeforeValue(history.undo()), 2);
    EXPECT_EQ(BeforeValue(history.undo()), 1);
    EXPECT_TRUE(history.can_redo());
    // After two undos the next redo is the second stroke, 1 to 2. It hands back the same step that
    // the last undo did.
    EXPECT_EQ(AfterValue(history.redo()), 2);
    EXPECT_EQ(AfterValue(history.redo()), 3);
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.redo(), nullptr);
    // Undone and redone steps stay in the history; moving through it does not change the count.
    EXPECT_EQ(history.steps(), 3u);
}

TEST(UndoHistory, ANewChangeClearsWhatCouldBeRedone) {
    UndoHistory history;
    for (uint8_t i = 1; i <= 3; ++i) history.record(Stroke(i - 1, i));
    const size_t threeSteps = history.bytes();
    history.undo();
    history.undo();
    // Two undos leave the picture at 1, so the new stroke starts there. It replaces the strokes to
    // 2 and to 3, leaving two steps.
    history.record(Stroke(1, 9));

    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(history.steps(), 2u);
    EXPECT_LT(history.bytes(), threeSteps);
    EXPECT_EQ(AfterValue(history.undo()), 9);
    EXPECT_EQ(AfterValue(history.undo()), 1);
    EXPECT_FALSE(history.can_undo());
}

TEST(UndoHistory, KeepsAHundredStepsByDefaultDroppingTheOldest) {
    UndoHistory history;
    for (int i = 0; i < 130; ++i) history.record(Stroke(static_cast<uint8_t>(i), static_cast<uint8_t>(i + 1)));
    EXPECT_EQ(history.steps(), 100u);
    int undone = 0;
    const UndoStep* last = nullptr;
    // The loop ends at the null that undo returns when nothing is left, so last is the oldest step
    // still kept.
    while (const UndoStep* step = history.undo()) {
        last = step;
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(BeforeValue(last), 30) << "steps 0 to 29 were dropped";
}

TEST(UndoHistory, DropsTheOldestStepsToStayWithinItsBytes) {
    const size_t oneStep = Stroke(0, 1).bytes();
    // There is room for three strokes and a half. The fourth and fifth each push out the oldest,
    // which leaves the strokes from 2, 3 and 4.
    UndoHistory history(100, oneStep * 3 + oneStep / 2);
    for (uint8_t i = 0; i < 5; ++i) history.record(Stroke(i, i + 1));
    EXPECT_EQ(history.steps(), 3u);
    EXPECT_LE(history.bytes(), oneStep * 3 + oneStep / 2);
    history.undo();
    history.undo();
    EXPECT_EQ(BeforeValue(history.undo()), 2);
    EXPECT_FALSE(history.can_undo());

    // The default bound is 64 MB: a picture of 40 MB a side cannot be kept,
    // and older steps are not left to undo onto it.
    UndoHistory editor;
    editor.record(Stroke(0, 1));
    UndoStep huge;
    huge.pixels.push_back({2, {}, {8000, 5000, {0, 0, 7999, 4999}, std::vector<uint8_t>(40'000'000)}});
    // With both sides filled the step holds 80 million bytes of pixels, more than the bound on its
    // own. Recording it empties the history, the small stroke included.
    huge.pixels[0].before = huge.pixels[0].after;
    editor.record(std::move(huge));
    EXPECT_FALSE(editor.can_undo());
    EXPECT_EQ(editor.bytes(), 0u);
}

TEST(UndoHistory, AStepSpanningPaletteRecordAndPixelsComesBackWhole) {
    _palData palette[4] = {};
    struct Settings {
        uint8_t symbols, rules;
    } settings{1, 10};
    // The old values must be copied before the change, because record_change takes the current
    // settings as the after side and this copy as the before side.
    const Settings was = settings;
    settings.rules = 5;

    UndoStep step = Stroke(3, 4);
    // The change covers one colour, entry 2, with its old and new value. The step refers to the
    // caller's palette by its address, as checked below.
    step.palettes.push_back({palette, 2, {{0, 0, 0}}, {{0xFFFF, 0x8000, 0}}});
    step.records.push_back(record_change(settings, was));
    UndoHistory history;
    history.record(std::move(step));

    const UndoStep* undone = history.undo();
    ASSERT_NE(undone, nullptr);
    ASSERT_EQ(undone->palettes.size(), 1u);
    EXPECT_EQ(undone->palettes[0].palette, palette);
    EXPECT_EQ(undone->palettes[0].first, 2);
    EXPECT_EQ(undone->palettes[0].after[0].palRed, 0xFFFF);
    EXPECT_EQ(BeforeValue(undone), 3);
    // The history only hands the step back; the caller applies it. restore writes into settings
    // itself, which must therefore still exist.
    undone->records[0].restore(undone->records[0].before);
    EXPECT_EQ(settings.rules, 10);
    EXPECT_EQ(settings.symbols, 1);

    const UndoStep* redone = history.redo();
    ASSERT_NE(redone, nullptr);
    redone->records[0].restore(redone->records[0].after);
    EXPECT_EQ(settings.rules, 5);
    // The least a step can count is both sides of each part: 4 pixels, one colour and one
    // Settings, each twice.
    EXPECT_GT(redone->bytes(), 2 * 4 + 2 * sizeof(_palData) + 2 * sizeof(Settings));
}

}  // namespace
