// The gridded source as a picture of one pixel per stitch, for the
// knitting-machine programs that read a pattern as a picture: an indexed
// PNG whose colour k is kept colour k, and one more, white, for bare cloth.
#pragma once
#include <cstdint>

// Whether a file name asks for it: it ends in ".stitches.png", in any case.
bool is_stitch_png_path(const char* path);
// Writes the gridded source window's stitches to path (through a temporary
// file); 0 written, 1 failed (shown).
uint8_t save_stitch_png(const char* path);
