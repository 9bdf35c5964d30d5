/*
 * Turns the big-endian bytes of a BMHD into the struct and names what makes it unusable, so that
 * both readers can refuse a picture without pixels or planes before decoding its body.
 */
#include "imagefiles/ilbm_rules.h"

#include "imagefiles/byte_order.h"

// Reads 20 bytes unchecked; callers first check the chunk's length.
BMHD parse_bmhd(const uint8_t* b) {
    BMHD h;
    h.w = get_be16(b);
    h.h = get_be16(b + 2);
    h.x = int16_t(get_be16(b + 4));
    h.y = int16_t(get_be16(b + 6));
    h.nPlanes = b[8];
    h.masking = b[9];
    h.compression = b[10];
    h.pad = b[11];
    h.transparentColor = get_be16(b + 12);
    h.xAspect = b[14];
    h.yAspect = b[15];
    h.pageWidth = int16_t(get_be16(b + 16));
    h.pageHeight = int16_t(get_be16(b + 18));
    return h;
}

const char* bmhd_damage(const BMHD& bmhd) {
    if (bmhd.w == 0 || bmhd.h == 0) return "%s has a BMHD of no pixels";
    if (bmhd.nPlanes == 0) return "%s has a BMHD of 0 planes";
    return nullptr;
}
