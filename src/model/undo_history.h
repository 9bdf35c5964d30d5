// The history of the user's changes for Undo and Redo. A step holds only what
// changed: a rectangle of a window's pixels, a run of palette entries, or the
// bytes of a small record (settings, a symbol, a list), each before and after.
// The history is bounded in steps and bytes, oldest dropped first, and lives
// only while the program runs. Applying a step to the windows is the
// caller's: the history only keeps and hands back steps.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/kit_types.h"

// A window's picture at one moment: its whole size (0 x 0 when the window
// was closed) and the pixels, one palette index each, of area in bitmap
// coordinates, row by row.
struct PictureState {
    int16_t width = 0, height = 0;
    _rect area{0, 0, -1, -1};
    std::vector<uint8_t> pixels;
};

// Pixels of windowarray[window]. A touch-up keeps the size and covers the
// stroke's rectangle; a new picture (a chart generated, a file loaded) may
// change the size and covers the whole picture on each side.
struct PixelChange {
    int window = 0;
    PictureState before, after;
};

// Entries first .. first + before.size() - 1 of a palette.
struct PaletteChange {
    _palData* palette = nullptr;
    int first = 0;
    std::vector<_palData> before, after;
};

// A record or list kept as bytes; restore puts either side back. window:
// the window whose work the record is part of (the gridded source's grid,
// the chart's stitches), -1 for none.
struct RecordChange {
    std::function<void(const std::vector<uint8_t>&)> restore;
    std::vector<uint8_t> before, after;
    int window = -1;
};

// One thing the user did. Undo restores records, then palettes, then pixels
// with their before sides; redo the same with the after sides.
struct UndoStep {
    std::vector<RecordChange> records;
    std::vector<PaletteChange> palettes;
    std::vector<PixelChange> pixels;

    bool empty() const { return records.empty() && palettes.empty() && pixels.empty(); }
    size_t bytes() const;
};

// A change of a plain record (no pointers) as bytes, restored by copying.
template <typename Record>
RecordChange record_change(Record& target, const Record& before) {
    const auto* was = reinterpret_cast<const uint8_t*>(&before);
    const auto* now = reinterpret_cast<const uint8_t*>(&target);
    return {[&target](const std::vector<uint8_t>& bytes) {
                std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(&target));
            },
            std::vector<uint8_t>(was, was + sizeof(Record)),
            std::vector<uint8_t>(now, now + sizeof(Record))};
}

class UndoHistory {
public:
    static constexpr size_t kMaxSteps = 100;
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    explicit UndoHistory(size_t max_steps = kMaxSteps, size_t max_bytes = kMaxBytes);

    // Keeps a new step and forgets whatever could have been redone. A step
    // larger than the whole bound cannot be kept; older steps would then
    // undo onto a picture they no longer fit, so the history is emptied.
    void record(UndoStep step);
    // The step to revert (apply its before sides), now redoable; null when
    // there is none.
    const UndoStep* undo();
    // The step to apply again (its after sides), now undoable; null when none.
    const UndoStep* redo();

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < steps_.size(); }
    size_t steps() const { return steps_.size(); }
    size_t bytes() const { return bytes_; }
    void clear();

private:
    size_t max_steps_, max_bytes_;
    std::vector<UndoStep> steps_;  // oldest first
    size_t done_ = 0;              // steps_[0 .. done_ - 1] can be undone
    size_t bytes_ = 0;
};

// The editor's history.
extern UndoHistory undo_history;
