/*
 * Keeps the steps in one vector divided at done_: those before it can be undone, those from it on
 * redone. undo and redo just move the division and return a pointer into the vector, which a later
 * record or clear can invalidate.
 */
#include "model/undo_history.h"

#include <utility>

UndoHistory undo_history;

namespace {

size_t PictureBytes(const PictureState& state) { return sizeof state + state.pixels.size(); }

}  // namespace

size_t UndoStep::bytes() const {
    size_t total = sizeof *this;
    for (const RecordChange& change : records)
        total += sizeof change + change.before.size() + change.after.size();
    for (const PaletteChange& change : palettes)
        total += sizeof change + (change.before.size() + change.after.size()) * sizeof(_palData);
    for (const PixelChange& change : pixels)
        total += sizeof change + PictureBytes(change.before) + PictureBytes(change.after);
    return total;
}

UndoHistory::UndoHistory(size_t max_steps, size_t max_bytes)
    : max_steps_(max_steps), max_bytes_(max_bytes) {}

void UndoHistory::record(UndoStep step) {
    // Redoable steps go first, so that the limits below count only steps that can still be undone.
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    const size_t size = step.bytes();
    if (size > max_bytes_ || max_steps_ == 0) {
        clear();
        return;
    }
    size_t dropped = 0;
    // Stops at the latest when every step is dropped: bytes_ is then 0, and the check above
    // ensured that size fits and max_steps_ is at least 1. With 100 steps held and a limit of 100,
    // one goes.
    while (steps_.size() - dropped >= max_steps_ || bytes_ + size > max_bytes_) {
        bytes_ -= steps_[dropped].bytes();
        ++dropped;
    }
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(dropped));
    steps_.push_back(std::move(step));
    bytes_ += size;
    done_ = steps_.size();
}

const UndoStep* UndoHistory::undo() {
    if (!can_undo()) return nullptr;
    return &steps_[--done_];
}

const UndoStep* UndoHistory::redo() {
    if (!can_redo()) return nullptr;
    return &steps_[done_++];
}

void UndoHistory::clear() {
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
}
