/*
 * Drags a rectangle's outline by redrawing it in XOR as events arrive, then puts back the pen and
 * the port and opens the mouse limits to the whole screen.
 */
#include "toolkit/box_move.h"

#include "toolkit/metastuf.h"

namespace {
bool LeftButtonDown() { return evnt.eventState & kButtonLeft; }

bool MeetsScreen(const _rect* r) { return InceptRect(r, &screenR, nullptr) != 0; }
}  // namespace

void box_move(_rect* r) {
    _point last = Pt;
    _metaPort* saved;
    change_port(theport, &saved);
    const int32_t penColor = theport->pnColor;
    const int16_t penMode = theport->pnMode;
    PenMode(2);
    PenColor(15);
    HideCursor();

    // The outline is drawn in XOR: drawing it again erases it.
    bool shown = MeetsScreen(r);
    if (shown) FrameRect(r);
    while (LeftButtonDown()) {
        // Waits for a real move; the button test also ends the wait on a release without movement.
        do {
            get_event_pt();
        } while (EqualPt(&Pt, &last) && LeftButtonDown());
        // Erasing has to come before OffsetRect, since XOR removes the outline only at the same
        // coordinates.
        if (shown) FrameRect(r);
        OffsetRect(r, static_cast<int16_t>(Pt.X - last.X), static_cast<int16_t>(Pt.Y - last.Y));
        if (MeetsScreen(r)) {
            last = Pt;
            _rect onScreen;
            InceptRect(r, &screenR, &onScreen);
            *r = onScreen;
        } else {
            // Off the screen entirely: the rectangle stays where it was.
            OffsetRect(r, static_cast<int16_t>(last.X - Pt.X), static_cast<int16_t>(last.Y - Pt.Y));
        }
        shown = MeetsScreen(r);
        if (shown) FrameRect(r);
    }
    if (shown) FrameRect(r);

    ShowCursor();
    LimitMouse(screenR.Xmin, screenR.Ymin, screenR.Xmax, screenR.Ymax);
    PenColor(penColor);
    PenMode(penMode);
    SetPort(saved);
}
