// The beginning and the end of a run: start-up with the title picture, the
// About message and Quit.
#pragma once
#include <cstdint>

// Starts graphics with the program's arguments, shows "title.bbm" for three
// seconds when it can be read, builds the glyph fonts, puts up the menu bar
// and sets the output defaults. Ends the process when graphics cannot start
// (meta_init's status) or the glyph fonts cannot be built (status 2).
void start_up(int argc, char** argv);

// The two glyph fonts' bitmaps; 1 (and neither kept) when there is no memory.
uint8_t build_glyph_fonts();
void free_glyph_fonts();
// The chart's first settings: the standard colours in output_palette, squares
// of 8 x 8 pixels with grid lines.
void set_output_defaults();

// The About command: the program's own panel, dismissed with a click.
void show_about();

// The Quit command: first asks about each window's unsaved work (and returns
// when the user keeps it); then removes the menu bar, frees the glyph fonts,
// closes the windows, shuts graphics down, writes the exit line on standard
// error and ends the process with the graphics kit's error class.
void quit_program();
// Whether the desktop asked to close the program since the last call. The
// request waits for the main loop, so that its question never comes up
// inside another dialog or question.
bool take_quit_request();
