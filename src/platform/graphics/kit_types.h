// The graphics kit's records: rectangles, points, palettes, bitmaps, ports,
// images, fonts and events. Every layer above the kit speaks these types.
#pragma once
#include <cstdint>

// Inclusive rectangle: w x h at (x, y) is (x, y, x+w-1, y+h-1).
struct _rect {
    int16_t Xmin, Ymin, Xmax, Ymax;
};

struct _point {
    int16_t X, Y;
};

// One palette entry; full scale is 0xFFFF per channel.
struct _palData {
    uint16_t palRed, palGreen, palBlue;
};

// A bitmap. The reported format (pixBytes, pixBits, pixPlanes) is that of the
// display the bitmap belongs to, which the picture files depend on. Storage is
// the kit's own: rowTable[0][y][x] holds pixel (x, y) as one byte, each row
// pixWidth bytes long; the other row tables stay null.
constexpr int kMaxPlanes = 8;
struct _bitmap {
    int16_t devClass;   // device class word (names the system font file)
    int16_t devTech;
    int32_t devMode;
    int16_t pixBytes;   // reported bytes per row of one plane
    int16_t pixWidth;
    int16_t pixHeight;
    int16_t pixResX, pixResY;
    int16_t pixBits;    // bits per pixel of one plane
    int16_t pixPlanes;
    uint8_t** rowTable[kMaxPlanes];
};

// A loaded font: PC Screen Font glyphs, 256 characters of one cell size.
struct fontRcd {
    int16_t chWidth;        // cell width in pixels (at most 16)
    int16_t chHeight;       // cell height in pixels
    int16_t glyphBytes;     // bytes per glyph
    int16_t rowBytes;       // bytes per glyph row
    int16_t glyphCount;
    const uint8_t* glyphs;  // glyphCount glyphs, rows top to bottom, MSB = leftmost
};

// Pen state as saved and restored by GetPenState / SetPenState.
struct _penState {
    _point pnLoc;
    int32_t pnColor;
    int32_t bkColor;
    int16_t pnMode;
    int16_t pnPat;
    int16_t pnDash;
    int16_t txMode;
};

// Drawing context. Local coordinates: (0, 0) is the port's top-left, which
// lies at portOrgn on the bitmap. With portVirtual set, every coordinate given
// to the port (and every event position reported in it) is in the virtual
// rectangle's units, mapped linearly onto portRect.
struct _metaPort {
    _bitmap* portBMap;
    _point portOrgn;     // bitmap position of local (0, 0)
    _rect portRect;      // local: (0, 0, width-1, height-1)
    _rect portClip;      // local clip rectangle
    int16_t portVirtual; // non-zero: virtual coordinates in force
    _rect portVirt;      // the virtual rectangle
    _point pnLoc;        // pen position (local)
    int32_t pnColor;     // -1: all bits
    int32_t bkColor;
    int16_t pnMode;      // 0 replace, 1 OR, 2 XOR, 3 AND NOT, 4-6 inverted source, 7 AND
    int16_t pnPat;       // 0 clear, 1 solid, 3 grey dither
    int16_t pnDash;      // 0 solid, 4 dotted
    int16_t txMode;      // transfer mode for text
    int16_t txAlignX;    // 0 left, 1 centre, 2 right
    int16_t txAlignY;    // 0 top, 1 bottom of the cell, 2 baseline
    int16_t txFace;      // 1 bold
    const fontRcd* txFont;
};

// Image header: followed by the rows top to bottom; each row holds one line per
// plane (plane 0 first) of imBytes bytes, most significant bit leftmost.
#pragma pack(push, 1)
struct imageHdr {
    int16_t imWidth;
    int16_t imHeight;
    uint8_t imAlign;    // bit position of the first pixel in each row's first byte
    uint8_t imFlags;
    int16_t imBytes;    // bytes per row of one plane
    uint8_t imBits;     // bits per pixel
    uint8_t imPlanes;
};
#pragma pack(pop)
static_assert(sizeof(imageHdr) == 10, "the image header is 10 bytes");

// Event record. Positions are in the current port's coordinates.
struct _event {
    uint8_t eventChar;   // 0 for extended keys
    uint8_t eventScan;   // PC scan code; 0xFF when no event was taken
    uint16_t eventState; // bits 0, 1 Shift; buttons below
    int16_t eventX;
    int16_t eventY;
    int8_t eventWheelX;  // wheel event: notches, + right
    int8_t eventWheelY;  // wheel event: notches, + up (away from the user)
    uint8_t eventUnused[4];
};

// Scan codes of the events that are neither keys nor buttons (character 0).
constexpr uint8_t kScanWheel = 0xFD;    // the mouse wheel turned: eventWheelX, eventWheelY
constexpr uint8_t kScanDropped = 0xFE;  // a file was dropped on the window: DroppedFile()

constexpr uint16_t kButtonLeft = 0x0400;
constexpr uint16_t kButtonRight = 0x0100;
constexpr uint16_t kButtonMiddle = 0x0200;
constexpr uint16_t kButtonsAll = 0x0700;
constexpr uint16_t kShiftBits = 0x0003;

// A directory entry as FileQuery reports it.
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;
struct fileEntry {
    char fileName[256];
    uint8_t fileAttr;
    uint32_t fileSize;
};
