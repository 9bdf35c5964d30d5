// IFF ILBM pictures: the reader into the current port and the ByteRun1
// writer of the current port.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

// The BMHD chunk, in the machine's byte order once read.
struct BMHD {
    uint16_t w, h;
    int16_t x, y;
    uint8_t nPlanes;
    uint8_t masking;
    uint8_t compression;
    uint8_t pad;
    uint16_t transparentColor;
    uint8_t xAspect, yAspect;
    int16_t pageWidth, pageHeight;
};

constexpr int kBmhdSize = 20;
// The colour map area holds a colour for every index of 8 planes; a file
// gets at least 32 colours, and one for every index its planes can make.
constexpr int kIffColorMapColors = 256;
constexpr int kIffMinWrittenColors = 32;

struct IffInfo {
    BMHD bmhd;
    uint8_t colormap[kIffColorMapColors * 3];  // red, green, blue bytes
    uint32_t camg;                             // the display modes, 0 without a CAMG
};

// Filled by iff_read; the colour map of iff_write.
extern IffInfo IFF_info;

// Reads the picture into the current port (its top-left at the port's
// origin), or with palette_only set only the BMHD, colour map and display
// modes up to the BODY. On success palette (when not null) receives the
// first 16 colours. 0 done, 1 failed with the reason in msg.
uint8_t iff_read(const char* name, int16_t palette_only, _palData* palette);

struct GridRecord;

// Writes the current port as an ILBM file with origin x, y, and a gridded
// source's grid (when not null) in a chunk of its own. 0 done, 1 failed.
uint8_t iff_write(const char* name, int16_t x, int16_t y, const GridRecord* grid = nullptr);

// Copies the first 2^depth colours of palette (256 for 8 planes) into
// IFF_info's colour map; the rest keep what they hold.
void palette_to_IFF(const _palData* palette, int16_t depth);
