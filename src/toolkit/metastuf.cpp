/*
 * Wraps the graphics kit in the steps the toolkit repeats, working on the shared port, event,
 * palette and status variables defined here. The palette calls and save_rect_area switch to the
 * screen port and put the caller's port back, whereas graphics_defaults leaves the screen port
 * current. Frames and highlights are drawn in whatever port is current and leave its pen as found.
 * load_font and meta_stop share fontbuf, and meta_stop shuts down just the parts whose metastatus
 * bits are set.
 */
#include "toolkit/metastuf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos/paths.h"
#include "toolkit/message.h"
#include "toolkit/tool_memory.h"

_event evnt;
_point Pt;
_point evnt_offset;
int16_t cursormap[8];
_metaPort* theport = nullptr;
_bitmap* thebitmap = nullptr;
_rect screenR;
int16_t maxcolor = 15;
int16_t palette_type = 0;
uint32_t metastatus = 0;
void* fontbuf = nullptr;
int16_t result = 0;
const fontRcd* thefont = nullptr;
int16_t cX = 8, cY = 8;

const _palData (&default_palette)[16] = kStandardColors;
_palData Original_Palette[16];

uint8_t get_event_pt() {
    const int16_t taken = KeyEvent(0, &evnt);
    Pt.X = static_cast<int16_t>(evnt.eventX - evnt_offset.X);
    Pt.Y = static_cast<int16_t>(evnt.eventY - evnt_offset.Y);
    return static_cast<uint8_t>(taken);
}

// Looks first at the event already in evnt, so it takes none when the left button is up there.
void wait_for_release() {
    while (evnt.eventState & kButtonLeft) get_event_pt();
}

void change_port(_metaPort* newPort, _metaPort** old) {
    _metaPort* current;
    GetPort(&current);
    if (old) *old = current;
    if (newPort != current) SetPort(newPort);
}

namespace {
// The palette range clipped to the display; false when nothing is left or
// there is no display.
bool ClipPaletteRange(int16_t& first, int16_t& last) {
    // With maxcolor 3, a request for 0 to 15 becomes 0 to 3; read_palette then leaves the rest of
    // the caller's array untouched.
    first = std::max<int16_t>(first, 0);
    last = std::min(last, maxcolor);
    return GrafixRunning() && theport && first <= last;
}
}  // namespace

void write_palette(const _palData* entries, int16_t first, int16_t last) {
    if (!ClipPaletteRange(first, last)) return;
    _metaPort* saved;
    change_port(theport, &saved);
    WritePalette(palette_type, first, last, entries);
    SetPort(saved);
    set_common_colors();
}

void read_palette(_palData* entries, int16_t first, int16_t last) {
    if (!ClipPaletteRange(first, last)) return;
    _metaPort* saved;
    change_port(theport, &saved);
    ReadPalette(palette_type, first, last, entries);
    SetPort(saved);
}

void set_pointer(int16_t style) {
    std::fill(std::begin(cursormap), std::end(cursormap), style);
    CursorMap(cursormap);
}

void graphics_defaults(_metaPort** save) {
    if (save) GetPort(save);
    SetPort(theport);
    // screenR holds the last pixel, not the size: an Xmax of 639 makes the port 640 wide.
    PortSize(static_cast<int16_t>(screenR.Xmax + 1), static_cast<int16_t>(screenR.Ymax + 1));
    ClipRect(&screenR);
    write_palette(default_palette, 0, 15);
    BackColor(0);
    PenColor(15);
    PenMode(0);
    TextAlign(0, 1);
}

void bevelled_frame(const _rect* r) {
    _penState saved;
    GetPenState(&saved);
    _rect inner = *r;
    // Inset sideways only, so both frames share their top and bottom rows while the sides come out
    // two pixels thick.
    InsetRect(&inner, 1, 0);
    PenColor(7);
    FrameRect(r);
    FrameRect(&inner);
    PenColor(15);
    MoveTo(static_cast<int16_t>(r->Xmin + 1), r->Ymin);
    LineTo(static_cast<int16_t>(r->Xmax - 1), r->Ymin);
    PenColor(8);
    MoveTo(static_cast<int16_t>(r->Xmin + 1), r->Ymax);
    LineTo(static_cast<int16_t>(r->Xmax - 1), r->Ymax);
    SetPenState(&saved);
}

void shadow_frame(const _rect* r) {
    _penState saved;
    GetPenState(&saved);
    _rect inner = *r;
    InsetRect(&inner, 1, 0);
    PenColor(lightColor);
    FrameRect(r);
    FrameRect(&inner);
    PenColor(greyishColor);
    MoveTo(static_cast<int16_t>(r->Xmax - 1), static_cast<int16_t>(r->Ymax - 1));
    LineTo(static_cast<int16_t>(r->Xmax - 1), static_cast<int16_t>(r->Ymin + 1));
    LineTo(r->Xmax, r->Ymin);
    LineTo(r->Xmax, r->Ymax);
    LineTo(static_cast<int16_t>(r->Xmin + 1), r->Ymax);
    MoveTo(r->Xmin, r->Ymin);
    LineTo(static_cast<int16_t>(r->Xmin + 1), static_cast<int16_t>(r->Ymin + 1));
    SetPenState(&saved);
}

void frame_rect(const _rect* r, int16_t style) {
    HideCursor();
    _rect work = *r;
    switch (style) {
    case 1:
        FrameRect(r);
        break;
    case 2:
        InsetRect(&work, -1, -1);
        FrameRect(&work);
        FrameRect(r);
        break;
    case 3:
        bevelled_frame(r);
        break;
    case 4:
        // Two columns and one row are the thickness of the outer bevel, so the inner one fits
        // against it without overlapping.
        InsetRect(&work, 2, 1);
        bevelled_frame(&work);
        bevelled_frame(r);
        break;
    case 5:
        shadow_frame(r);
        break;
    default:
        break;
    }
    ShowCursor();
}

void lowlite_rect(const _rect* r) {
    _penState saved;
    GetPenState(&saved);
    PenPattern(3);
    PenColor(0);
    PenMode(1);
    PaintRect(r);
    PenColor(-1);
    PenMode(7);
    PaintRect(r);
    SetPenState(&saved);
}

void highlight_rect(const _rect* r) {
    _penState saved;
    GetPenState(&saved);
    PenPattern(1);
    PenColor(15);
    // XOR with 15 changes just the low four bits: 15 and 0 swap, and 200 becomes 199. Painting the
    // same area a second time restores it.
    PenMode(2);
    PaintRect(r);
    SetPenState(&saved);
}

void* save_rect_area(const _rect* r, int32_t colour) {
    if (!(metastatus & kMetaGraphics)) return nullptr;
    _metaPort* saved;
    change_port(theport, &saved);
    // Asking for at least one byte keeps a zero or negative ImageSize from becoming an empty or
    // enormous request.
    void* image = tool_malloc(static_cast<size_t>(std::max<int32_t>(ImageSize(r), 1)));
    if (image) {
        _penState pen;
        GetPenState(&pen);
        // The pointer has to be off the screen before ReadImage, or it would be saved as part of
        // the picture; the read in turn has to precede PaintRect, which overwrites the area.
        HideCursor();
        ReadImage(r, image);
        PenColor(colour);
        PenMode(0);
        PenPattern(1);
        PaintRect(r);
        ShowCursor();
        SetPenState(&pen);
    }
    SetPort(saved);
    return image;
}

void print_at(int16_t x, int16_t y, const char* text) {
    MoveTo(x, y);
    DrawString(text);
}

void* load_font(const char* name) {
    std::string path = name;
    fileEntry entry;
    bool found = FileQuery(path.c_str(), 0, &entry, 1) > 0;
    // An empty METAPATH names no directory (it would otherwise mean the root).
    if (const char* dir = std::getenv("METAPATH"); !found && dir && *dir) {
        path = dos::JoinPath(dir, name);
        found = FileQuery(path.c_str(), 0, &entry, 1) > 0;
    }
    std::snprintf(msg, sizeof msg, "%s", path.c_str());
    if (!found) return nullptr;
    void* buffer = std::malloc(static_cast<size_t>(entry.fileSize) + 1);
    if (!buffer) return nullptr;
    // The buffer comes from std::malloc and meta_stop releases it through fontbuf with std::free,
    // so it must not be given to tool_free.
    fontbuf = buffer;
    if (FileLoad(path.c_str(), buffer, static_cast<int32_t>(std::min<uint32_t>(entry.fileSize, INT32_MAX))) > 1)
        return buffer;
    std::free(buffer);
    fontbuf = nullptr;
    return nullptr;
}

uint8_t meta_stop() {
    uint8_t result = 0;
    if (metastatus & kMetaGraphics) {
        // write_palette does nothing once GrafixRunning reports no graphics, so the start-up
        // colours go back before the display is switched.
        write_palette(Original_Palette, 0, 15);
        HideCursor();
        SetDisplay(0);
        ClearText();
        const int16_t error = QueryError();
        // Each bit is cleared as its part stops, so a second call stops nothing more and returns
        // 0.
        metastatus &= ~kMetaGraphics;
        // The class is bits 7 to 14 of the code, so 0x0180 gives 3; 0x600B counts as no error.
        result = error == 0x600B ? 0 : static_cast<uint8_t>(error >> 7);
    }
    if (metastatus & kMetaMouse) {
        StopMouse();
        metastatus &= ~kMetaMouse;
    }
    if (metastatus & kMetaEvents) {
        StopEvent();
        metastatus &= ~kMetaEvents;
    }
    std::free(fontbuf);
    fontbuf = nullptr;
    return result;
}
