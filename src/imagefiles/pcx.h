// PCX pictures: the reader into the current port and the writer of the
// current port's rectangle. Pictures of 8 bits in one plane also carry the
// 256 colours that follow their pixels.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

constexpr int kPcxHeaderSize = 128;
constexpr int kPcxPaletteColors = 16;

// The first and third header bytes of every PCX file we read or write.
constexpr uint8_t kPcxManufacturer = 10;
constexpr uint8_t kPcxRunLengthEncoding = 1;

// The 128-byte header, its words in the machine's byte order.
struct PcxHeader {
    uint8_t manufacturer;
    uint8_t version;
    uint8_t encoding;
    uint8_t bitsPerPixel;
    uint16_t xmin, ymin, xmax, ymax;
    uint16_t hres, vres;
    uint8_t palette[kPcxPaletteColors * 3];
    uint8_t reserved;
    uint8_t planes;
    uint16_t bytesPerLine;
    uint16_t paletteInfo;
};

// The header of the last file checked or read; its palette area is the
// writer's palette.
extern PcxHeader PCXInfo;

// A picture of 8 bits in one plane is written with these 256 colours after
// the header's 16 (palette_to_PCX sets them).
constexpr int kPcxVgaColors = 256;
extern uint8_t PCXVgaPalette[kPcxVgaColors * 3];

// The 256 colours pcx_read found after an 8-bit picture's pixels (an 8-bit
// file without them is refused); other pictures leave found clear, their
// header's 16 are their colours.
struct PcxVgaColors {
    bool found = false;
    uint8_t rgb[kPcxVgaColors * 3] = {};
};

// Results of pcx_read besides 0: flags of the header check, or a code.
constexpr uint16_t kPcxPlanesMismatch = 0x01;  // also: no row buffer
constexpr uint16_t kPcxBitsMismatch = 0x02;
constexpr uint16_t kPcxBadHeader = 0x04;
constexpr uint16_t kPcxShortHeader = 0x08;
constexpr uint16_t kPcxCannotOpen = 0x10;
constexpr uint16_t kPcxCutShort = 0x20;        // the rows end before the picture
constexpr uint16_t kPcxNoColors = 0x40;        // an 8-bit picture's 256 colours are damaged

// Checks the header against the current port and leaves it in PCXInfo; with
// header_only clear, then decodes the picture into the current port (its
// top-left at the port's origin) and gives palette (when not null) the 16
// header colours, or for 8 bits in one plane the first 16 of the 256, and
// vga (when not null) the 256. 0 done, else the result above with its text in msg.
uint16_t pcx_read(const char* name, uint8_t header_only, _palData* palette, PcxVgaColors* vga = nullptr);

struct GridRecord;

// Writes the current port's rectangle, and a gridded source's grid (when
// not null) in the header's filler; 0 done, 1 failed (after showing "Error
// writing image").
uint16_t pcx_write(const char* name, const GridRecord* grid = nullptr);

// Copies the first min(2^depth, 16) colours of palette into PCXInfo's
// palette area; the rest keep what they hold. With depth 8 palette has 256
// colours, and they all go to PCXVgaPalette too.
void palette_to_PCX(const _palData* palette, int16_t depth);

// Pictures of 8 bits in one plane end with kVgaPaletteMark and 256 colours.
constexpr uint8_t kVgaPaletteMark = 0x0C;
constexpr uint64_t kVgaPaletteBytes = 1 + kPcxVgaColors * 3;
inline bool has_vga_palette(const PcxHeader& h) { return h.bitsPerPixel == 8 && h.planes == 1; }
// Why an 8-bit picture's 256 colours cannot be taken, given the number of
// bytes after its pixels and the one kVgaPaletteBytes before the end (where
// the mark belongs): a format of the file's name, or null when they are
// there. Without them the picture's colours are unknown.
const char* vga_palette_damage(uint64_t after_pixels, uint8_t mark);

// The header as stored in a file, and back.
PcxHeader pcx_header_from_bytes(const uint8_t* bytes);
void pcx_header_to_bytes(const PcxHeader& header, uint8_t* bytes);
