// The commands that bring pictures in and out: load a gridded source or an
// import picture (with its colour reduction, gridding and processing),
// process the import again, change the source's grid, and save the chart or
// the gridded source.
#pragma once
#include <cstdint>

#include "imagefiles/picture_format.h"

struct Window;

void load_gridded_source_command();
void load_ungridded_import_command();
void save_output_command();
void save_source_command();
void source_grid_size_command();
void process_import_command();
// A picture file dropped on the window: loaded as Load Ungridded Import
// does after its file requester, or as Load Gridded Source with as_source,
// with the same questions; the next file requester opens in its directory.
void load_dropped_picture(const char* path, bool as_source);

// Saves window 2 or 3 to path without questions, with colour 1 blue as the
// save commands write it. 0 saved, 1 failed (shown).
uint8_t save_chart_window(Window* w, const char* path, PictureFormat format);
// Says once a run, when the gridded source has back stitches, that a saved
// picture leaves them out and the pattern file keeps them.
void tell_back_stitches_need_pattern_file();
