// A command's undo step as the comparison of the work before and after it
// finds it: the pixels of the rectangle holding every changed pixel (no
// larger), Undo and Redo putting the picture back exactly; the import's full
// colours kept only when a command gave new ones that differ.
#include "editing/undo_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/full_colors.h"
#include "support/screen_session.h"

namespace {

// Puts a known pattern into the import window's bitmap, edits pixels or full colours directly, and
// compares the resulting undo steps with what was changed. Each test starts from a freshly opened
// window and an empty undo history, which the step count and the undo calls rely on. The expected
// rectangle is worked out here from the list of changed points.
constexpr int kWidth = 40, kHeight = 30;

uint8_t& pixel(int x, int y) { return windowarray[kImportWindow].port->portBMap->rowTable[0][y][x]; }

std::vector<uint8_t> picture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) pixels.push_back(pixel(x, y));
    return pixels;
}

std::vector<Rgb> colors(uint8_t tone) { return std::vector<Rgb>(kWidth * kHeight, Rgb{tone, 40, 200}); }

class UndoSteps : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        Window& w = windowarray[kImportWindow];
        w.width = w.bitmap_width = kWidth;
        w.height = w.bitmap_height = kHeight;
        ASSERT_EQ(open_window(&w), 0);
        // Values run from 0 to 15: pixel (5, 7) gets (35 + 21) % 16 = 8.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixel(x, y) = uint8_t((x * 7 + y * 3) % 16);
        undo_history.clear();
    }
    void TearDown() override {
        undo_history.clear();
        // The full colours are global, so a test that sets them would otherwise hand them on to
        // the next one.
        import_full_colors = {};
        ScreenSession::TearDown();
    }
};

TEST_F(UndoSteps, AStepHoldsTheRectangleOfTheChangedPixelsAndPutsThemBack) {
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> changed;
    } cases[] = {
        {"one corner", {{0, 0}}},
        {"the other corner", {{kWidth - 1, kHeight - 1}}},
        {"two far corners", {{0, kHeight - 1}, {kWidth - 1, 0}}},
        {"three inside", {{5, 7}, {6, 20}, {17, 9}}},
        {"a whole row", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<int, int>> changed = c.changed;
        // The empty list stands for all 40 pixels of row 12, which should give a rectangle one
        // pixel high.
        if (changed.empty())
            for (int x = 0; x < kWidth; ++x) changed.push_back({x, 12});
        const std::vector<uint8_t> original = picture();
        const WorkState before = capture_work();
        // XOR with 5 changes any value and cancels itself when repeated: 8 becomes 13, then 8
        // again.
        for (auto [x, y] : changed) pixel(x, y) = uint8_t(pixel(x, y) ^ 5);
        const std::vector<uint8_t> edited = picture();

        const UndoStep step = changes_since(before);
        ASSERT_EQ(step.pixels.size(), 1u);
        const _rect area = step.pixels[0].after.area;
        // Pairs compare by x first, so the ends give the x range but not the y range. With the
        // three inside points the ends are (5, 7) and (17, 9), while the largest y comes from (6,
        // 20).
        const auto [left, right] = std::minmax_element(changed.begin(), changed.end());
        int top = kHeight, bottom = -1;
        for (auto [x, y] : changed) top = std::min(top, y), bottom = std::max(bottom, y);
        EXPECT_EQ(area.Xmin, left->first);
        EXPECT_EQ(area.Xmax, right->first);
        EXPECT_EQ(area.Ymin, top);
        EXPECT_EQ(area.Ymax, bottom);

        // The first edit bypassed the history. This second XOR is the recorded command, so undo
        // leads to the edited picture and redo to the original, where the next case starts.
        run_as_one_step([&] {
            for (auto [x, y] : changed) pixel(x, y) = uint8_t(pixel(x, y) ^ 5);
        });
        EXPECT_EQ(picture(), original) << "the command undid the edit";
        undo_last_change();
        EXPECT_EQ(picture(), edited);
        redo_last_change();
        EXPECT_EQ(picture(), original);
    }
    EXPECT_TRUE(changes_since(capture_work()).empty()) << "nothing changed, no step";
}

TEST_F(UndoSteps, TheFullColoursAreKeptOnlyWhenNewOnesDiffer) {
    import_full_colors = {kWidth, kHeight, colors(10)};
    run_as_one_step([] { import_full_colors = {kWidth, kHeight, colors(10)}; });
    EXPECT_EQ(undo_history.steps(), 0u) << "new pixels, the same colours";
    run_as_one_step([] { import_full_colors = {kWidth, kHeight, colors(90)}; });
    ASSERT_EQ(undo_history.steps(), 1u);
    undo_last_change();
    EXPECT_EQ(import_full_colors.at(3, 4).r, 10);
    EXPECT_EQ(import_full_colors.size(), size_t{kWidth * kHeight});
    redo_last_change();
    EXPECT_EQ(import_full_colors.at(3, 4).r, 90);
}

}  // namespace
