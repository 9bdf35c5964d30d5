/*
 * Allocates ports and off-screen bitmaps and releases them again. init_port_bitmap joins the two,
 * but ownership stays separate: free_port releases only the port record, so its bitmap needs its
 * own free_localbits.
 */
#include "toolkit/local_bits.h"

#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

_metaPort* activate_new_port() {
    auto* port = static_cast<_metaPort*>(tool_calloc(1, sizeof(_metaPort)));
    if (!port) {
        mem_err("a new Port");
        return nullptr;
    }
    InitPort(port);
    return port;
}

void free_port(_metaPort* port) {
    if (!port) return;
    tool_free(port);
}

// Returns 0 on success and 1 on failure. The port is made current only for the setup, because the
// kit calls here act on the current port.
uint8_t init_port_bitmap(_metaPort* port, int w, int h) {
    if (!port) return 1;
    _bitmap* bitmap = get_localbits(w, h);
    if (!bitmap) return 1;
    _metaPort* previous = CurrentPort();
    SetPort(port);
    PortBitmap(bitmap);
    // The whole bitmap is erased, wherever the port was placed before.
    MovePortTo(0, 0);
    // The casts lose nothing, as get_localbits has already refused sizes above INT16_MAX.
    PortSize(static_cast<int16_t>(w), static_cast<int16_t>(h));
    ClipRect(&port->portRect);
    EraseRect(&port->portRect);
    port->txFont = thefont;
    SetPort(previous);
    return 0;
}

_bitmap* get_localbits(int w, int h) {
    if (w < 0 || h < 0 || w > INT16_MAX || h > INT16_MAX) return nullptr;
    auto* bitmap = static_cast<_bitmap*>(tool_calloc(1, sizeof(_bitmap)));
    if (!bitmap) return nullptr;

    // The record reports the screen's format; without a screen, the kit's
    // own storage format of one byte per pixel.
    const _bitmap* screen = ScreenBitmap();
    bitmap->devClass = screen ? screen->devClass : 0;
    bitmap->pixResX = screen ? screen->pixResX : 0;
    bitmap->pixResY = screen ? screen->pixResY : 0;
    bitmap->pixBits = screen ? screen->pixBits : 8;
    bitmap->pixPlanes = screen ? screen->pixPlanes : 1;
    bitmap->pixWidth = static_cast<int16_t>(w);
    bitmap->pixHeight = static_cast<int16_t>(h);
    // Rounds up to whole bytes: 9 pixels of 4 bits are 36 bits, so 5 bytes.
    bitmap->pixBytes = static_cast<int16_t>((w * bitmap->pixBits + 7) / 8);

    // The kit keeps every pixel as one byte in plane 0's rows.
    auto** rows = static_cast<uint8_t**>(tool_calloc(h, sizeof(uint8_t*)));
    bitmap->rowTable[0] = rows;
    if (!rows) {
        free_localbits(&bitmap);
        return nullptr;
    }
    // Unfilled entries stay null from tool_calloc, which lets free_localbits stop at the first
    // missing row and release a half-built bitmap.
    for (int y = 0; y < h; ++y) {
        rows[y] = static_cast<uint8_t*>(tool_malloc(w));
        if (!rows[y]) {
            free_localbits(&bitmap);
            return nullptr;
        }
    }
    return bitmap;
}

// Takes the address of the caller's pointer and clears it, so a second call does nothing. A port
// still attached to the bitmap must not draw afterwards.
void free_localbits(_bitmap** bitmap) {
    if (!bitmap || !*bitmap) return;
    _bitmap* b = *bitmap;
    for (int plane = 0; plane < kMaxPlanes && b->rowTable[plane]; ++plane) {
        uint8_t** rows = b->rowTable[plane];
        for (int y = 0; y < b->pixHeight && rows[y]; ++y) {
            tool_free(rows[y]);
            rows[y] = nullptr;
        }
        tool_free(rows);
        b->rowTable[plane] = nullptr;
    }
    tool_free(b);
    *bitmap = nullptr;
}
