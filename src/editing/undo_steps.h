// What the user's commands and touch-ups change, kept as undo steps, and
// Undo and Redo putting them back. A command's step is found by comparing
// the work before and after it (pictures, palettes, settings), so that only
// what changed is stored; a touch-up stroke keeps each stitch it painted.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "chart/vekfont.h"
#include "model/back_stitches.h"
#include "model/chart_stitches.h"
#include "model/full_colors.h"
#include "model/knit_rows.h"
#include "model/out_config.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "model/undo_history.h"
#include "toolkit/window.h"

// The image windows whose pictures are the user's work.
constexpr std::array<int, 3> kPictureWindows = {kImportWindow, kOutputWindow, kSourceWindow};

// Everything a command may change of the user's work.
struct WorkState {
    std::array<PictureState, kWindowCount> pictures;
    std::array<_palData, kOutputPaletteSize> output_colors;
    std::array<_palData, kLoadPaletteSize> load_colors;
    Dimensions import_dims, reduced_dims, output_dims;
    ColorMap colors;
    OutConfig chart_settings;
    int8_t symbols[kSymbolMapSize];
    const char* source_title;
    std::vector<BackStitch> back_stitches;
    ChartStitches chart_stitches;
    PatternRepeat repeat;
    bool knit_rows;
    // The import's own colours go with its picture: Best colours read them
    // over the import's grid.
    FullColorPicture full_colors;
    int best_colors;
};

// The whole picture of windowarray[window], or a closed state (0 x 0).
PictureState picture_of(int window);
WorkState capture_work();
// What changed since before, as a step (empty when nothing did).
UndoStep changes_since(const WorkState& before);
// Runs a command as one step: what it changed of the work, with whatever it
// kept through keep_in_step, is recorded in undo_history. (Undo and Redo
// are no steps: they run by themselves.)
void run_as_one_step(const std::function<void()>& command);
// Adds a change of something capture_work does not hold (a list of the
// chart's, say) to the step being made: the running command's or the stroke's.
void keep_in_step(RecordChange change);

// A touch-up stroke: each stitch painted while the button stays down, its
// pixels taken before and after the painting. The stroke becomes one step
// when it is finished (the button released, a command, Undo or Redo).
void stroke_square_before(const Window* w, const _rect& square);
void stroke_square_after(const Window* w, const _rect& square);
void finish_stroke();
// A touch-up of the chart's square (q, r), bar columns counted: the stitch
// it stands for becomes value, kept in the stroke (nothing off the chart).
void stroke_chart_stitch(int q, int r, uint8_t value);

// Put the newest step back, or do the newest undone one again; nothing when
// there is none. The screen is redrawn on the next main-loop turn.
void undo_last_change();
void redo_last_change();
