/*
 * Holds the current drawing port as a single pointer and edits the fields of the port it refers
 * to. The setters act on whichever port InitPort or SetPort last made current, and do nothing when
 * there is none. Only the port's address is kept, so the caller's port must stay alive for as long
 * as it is current.
 */
#include "ports.h"

#include "coordinates.h"

// New ports align text (0, 1) like the screen port's defaults, so that text
// lands alike in every port.

namespace {

_metaPort* current = nullptr;

_rect BitmapRect(const _bitmap* bitmap) {
    // Edges are inclusive, so a maximum of -1 below a minimum of 0 marks an empty rectangle.
    if (!bitmap) return {0, 0, -1, -1};
    return {0, 0, static_cast<int16_t>(bitmap->pixWidth - 1), static_cast<int16_t>(bitmap->pixHeight - 1)};
}

}  // namespace

void InitPort(_metaPort* port) {
    if (!port) return;
    *port = _metaPort{};
    // Before there is a screen, the port gets a null bitmap and empty port and clip rectangles.
    port->portBMap = ScreenBitmap();
    port->portRect = BitmapRect(port->portBMap);
    port->portClip = port->portRect;
    port->pnColor = -1;
    port->bkColor = 0;
    port->pnPat = 1;
    port->txAlignY = 1;
    current = port;
}

// Null is accepted and leaves the setters below without effect.
void SetPort(_metaPort* port) { current = port; }

void GetPort(_metaPort** port) {
    if (port) *port = current;
}

_metaPort* CurrentPort() { return current; }

void PortBitmap(_bitmap* bitmap) {
    if (current) current->portBMap = bitmap;
}

void PortSize(int16_t width, int16_t height) {
    // Only portRect changes; the clip rectangle keeps its former extent.
    if (current)
        current->portRect = {0, 0, static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1)};
}

void MovePortTo(int16_t x, int16_t y) {
    if (current) current->portOrgn = {x, y};
}

// The clip rectangle is kept in local pixels, so it stays put when virtual
// coordinates are switched on or off later.
void ClipRect(const _rect* r) {
    if (!current || !r) return;
    const kit::BitmapPoint a = kit::MapToLocalPixels(current, r->Xmin, r->Ymin);
    const kit::BitmapPoint b = kit::MapToLocalPixels(current, r->Xmax, r->Ymax);
    current->portClip = {static_cast<int16_t>(a.x), static_cast<int16_t>(a.y),
                         static_cast<int16_t>(b.x), static_cast<int16_t>(b.y)};
}

void ScreenRect(_rect* r) {
    if (r) *r = BitmapRect(ScreenBitmap());
}

void VirtualRect(const _rect* r) {
    if (!current || !r) return;
    // The rectangle is copied, and SetLocal later clears only the flag, not this copy.
    current->portVirt = *r;
    current->portVirtual = 1;
}

void SetLocal() {
    if (current) current->portVirtual = 0;
}

void PenColor(int32_t color) {
    if (current) current->pnColor = color;
}

void BackColor(int32_t color) {
    if (current) current->bkColor = color;
}

void PenMode(int16_t mode) {
    if (current) current->pnMode = mode;
}

void RasterOp(int16_t mode) {
    if (!current) return;
    // Text has its own mode field, which PenMode leaves alone.
    current->pnMode = mode;
    current->txMode = mode;
}

void PenPattern(int16_t pattern) {
    if (current) current->pnPat = pattern;
}

void PenDash(int16_t dash) {
    if (current) current->pnDash = dash;
}

void GetPenState(_penState* state) {
    if (!current || !state) return;
    *state = {current->pnLoc, current->pnColor, current->bkColor, current->pnMode,
              current->pnPat, current->pnDash, current->txMode};
}

void SetPenState(const _penState* state) {
    if (!current || !state) return;
    // Writes the fields that GetPenState saved into whichever port is current now, so a state can
    // be carried from one port to another.
    current->pnLoc = state->pnLoc;
    current->pnColor = state->pnColor;
    current->bkColor = state->bkColor;
    current->pnMode = state->pnMode;
    current->pnPat = state->pnPat;
    current->pnDash = state->pnDash;
    current->txMode = state->txMode;
}
