/*
 * Converts a PCX header between its stored bytes and the struct, field by field at fixed offsets,
 * so the struct's padding has no effect on the file. It also defines the header and 256-colour
 * palette that the PCX reader and writer share.
 */
#include <cstring>

#include "imagefiles/byte_order.h"
#include "imagefiles/pcx.h"

PcxHeader PCXInfo;
uint8_t PCXVgaPalette[kPcxVgaColors * 3];

PcxHeader pcx_header_from_bytes(const uint8_t* b) {
    PcxHeader h;
    h.manufacturer = b[0];
    h.version = b[1];
    h.encoding = b[2];
    h.bitsPerPixel = b[3];
    h.xmin = get_le16(b + 4);
    h.ymin = get_le16(b + 6);
    h.xmax = get_le16(b + 8);
    h.ymax = get_le16(b + 10);
    h.hres = get_le16(b + 12);
    h.vres = get_le16(b + 14);
    std::memcpy(h.palette, b + 16, sizeof h.palette);
    h.reserved = b[64];
    h.planes = b[65];
    h.bytesPerLine = get_le16(b + 66);
    h.paletteInfo = get_le16(b + 68);
    return h;
}

void pcx_header_to_bytes(const PcxHeader& h, uint8_t* b) {
    // Bytes 70 to 127 have no field and go out as zeros; data meant for them must be put in after
    // this call.
    std::memset(b, 0, kPcxHeaderSize);
    b[0] = h.manufacturer;
    b[1] = h.version;
    b[2] = h.encoding;
    b[3] = h.bitsPerPixel;
    put_le16(b + 4, h.xmin);
    put_le16(b + 6, h.ymin);
    put_le16(b + 8, h.xmax);
    put_le16(b + 10, h.ymax);
    put_le16(b + 12, h.hres);
    put_le16(b + 14, h.vres);
    std::memcpy(b + 16, h.palette, sizeof h.palette);
    b[64] = h.reserved;
    b[65] = h.planes;
    put_le16(b + 66, h.bytesPerLine);
    put_le16(b + 68, h.paletteInfo);
}
