// Which windows hold work that no file has: a picture the program made (a
// new chart, a new gridded source) or one the user changed (a touch-up, a
// colour change). What would lose it asks first.
#pragma once
#include <cstdint>
#include <vector>

#include "model/shared_state.h"

enum class Unsaved : uint8_t { kNone, kMade, kEdited };

// By window index; a closed window holds nothing.
extern Unsaved unsaved_work[kWindowCount];

// The window holds a new picture the program made.
void note_made(int window);
// The user changed the window's picture or colours.
void note_edited(int window);
// The window's picture is that of the file path, saved or loaded; what the
// file now holds (a fingerprint of the picture and colours, and the gridded
// source's grid) is remembered for note_returned.
void note_saved(int window, const char* path);
// The same for a file that holds the work of several windows (a pattern
// file: the gridded source's and the chart's stitches); none when it holds
// no window's whole work, which leaves every mark as it was.
void note_saved(const std::vector<int>& windows, const char* path);
// Undo or Redo changed the window: it holds unsaved work again, unless its
// picture and colours are what a file holds by its last save or load.
void note_returned(int window);
// The back stitches are those of a pattern file, saved or loaded (only a
// pattern file keeps them). Back stitches other than those are unsaved work
// of the Source window, whose stitches they go with.
void note_back_stitches_saved();
bool back_stitches_unsaved();
// Forgets the work of windows that are no longer open.
void forget_closed_windows();
// The index of w in windowarray, or -1.
int window_number(const Window* w);

// Whether the work of window at least as much as least may be lost (unsaved
// back stitches count as edited work of the Source window): true when it
// holds none, or when the user answers "Yes, discard" to the
// question naming the window; false for "No, keep them".
bool may_discard(int window, Unsaved least = Unsaved::kMade);
// may_discard for every open window, stopping at the first kept.
bool may_discard_all(Unsaved least = Unsaved::kMade);
