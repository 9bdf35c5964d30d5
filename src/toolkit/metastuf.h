// Services over the graphics kit that every drawing part of the toolkit
// uses: one input event into the shared pointer position, port switching,
// the display palette within the display's range, pointer styles, the screen
// port's defaults, framed and dimmed rectangles, saving the screen under a
// rectangle, text at a position, the system font file and shutting down.
#pragma once
#include <cstdint>

#include "platform/graphics/kit.h"
#include "toolkit/common_colors.h"

extern _event evnt;           // the last event taken by get_event_pt
extern _point Pt;             // its position minus evnt_offset
extern _point evnt_offset;
extern int16_t cursormap[8];  // pointer style per mouse-button combination
extern _metaPort* theport;    // the screen port
extern _bitmap* thebitmap;    // the screen bitmap
extern _rect screenR;         // the screen (0, 0, right, bottom)
extern int16_t maxcolor;      // highest colour index of the display
extern int16_t palette_type;  // palette kind handed to the kit
extern uint32_t metastatus;   // kMetaGraphics | kMetaMouse | kMetaEvents
extern void* fontbuf;         // the loaded system font file, or null
extern int16_t result;        // scratch status of the last step, of any layer
extern const fontRcd* thefont;  // the screen port's font, set at start-up
extern int16_t cX, cY;          // its character cell width and height

constexpr uint32_t kMetaGraphics = 0x1;
constexpr uint32_t kMetaMouse = 0x2;
constexpr uint32_t kMetaEvents = 0x4;

// The standard 16 colours: 0 black, 7 light grey, 8 dark grey, 15 white.
extern const _palData (&default_palette)[16];
// The display's entries 0 to 15 as found at start-up.
extern _palData Original_Palette[16];

// Takes one event without waiting into evnt and sets Pt; non-zero when a
// queued event was taken (0: evnt holds the present buttons and position).
uint8_t get_event_pt();
// Takes events until the left button is up.
void wait_for_release();
// Makes newPort current unless it already is; stores the previous current
// port in old when given.
void change_port(_metaPort* newPort, _metaPort** old);
// Writes display entries max(0, first) .. min(maxcolor, last) from entries
// (entries[0] is the first written), then recomputes the common colours.
void write_palette(const _palData* entries, int16_t first, int16_t last);
// Reads display entries in the same clipped range into entries.
void read_palette(_palData* entries, int16_t first, int16_t last);
// The same pointer style for every button combination.
void set_pointer(int16_t style);
// Stores the current port in save when given, then makes the screen port
// current with the screen's size and clip, the standard palette, back colour
// 0, pen colour 15, replace mode and text aligned left and bottom.
void graphics_defaults(_metaPort** save);
// Frame styles: 1 single, 2 double, 3 bevelled, 4 double bevelled, 5 shadow;
// others draw nothing. The pointer is hidden meanwhile.
void frame_rect(const _rect* r, int16_t style);
void bevelled_frame(const _rect* r);
void shadow_frame(const _rect* r);
// Dims r with the grey dither: the dither's gaps take the back colour.
void lowlite_rect(const _rect* r);
// Inverts r within the 16 standard colours (XOR 15), the highlight of titles,
// items and gadgets: on displays of up to 16 colours the same as InvertRect;
// on 256 colours white and black swap instead of turning into whatever
// picture colours the top of the palette holds.
void highlight_rect(const _rect* r);
// Saves the screen under r into a new image (release it with tool_free) and
// paints r in colour; null, nothing drawn, when graphics are off or memory
// is short.
void* save_rect_area(const _rect* r, int32_t colour);
void print_at(int16_t x, int16_t y, const char* text);
// Loads a font file found as named or in the directory named by METAPATH
// into a new buffer (also kept in fontbuf); null when not found, short of
// memory, or at most one byte loaded. The name used last is left in msg.
void* load_font(const char* name);
// Shuts the kit down as far as metastatus says it was started and releases
// fontbuf; returns the class of the kit's last error (0: none).
uint8_t meta_stop();
