/*
 * Picks the message for a PCX file's trailing palette, checking length before mark, or null when
 * it passes.
 */
#include "imagefiles/pcx.h"

const char* vga_palette_damage(uint64_t after_pixels, uint8_t mark) {
    if (after_pixels == 0) return "%s has no 256-colour palette after its pixels";
    if (after_pixels < kVgaPaletteBytes) return "%s: the 256-colour palette is cut short";
    if (mark != kVgaPaletteMark) return "%s: the 256-colour palette has no 0x0C mark";
    return nullptr;
}
