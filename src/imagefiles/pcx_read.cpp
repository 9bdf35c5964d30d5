// Reading PCX pictures: the header check against the current port, then the
// rows, one at a time.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imagefiles/input_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/pcx_rle.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

// A picture with a window of at least one pixel that 16-bit coordinates
// can hold.
bool extent_is_usable(const PcxHeader& h) {
    return h.xmax >= h.xmin && h.ymax >= h.ymin && h.xmax - h.xmin < INT16_MAX &&
           h.ymax - h.ymin < INT16_MAX;
}

uint16_t pcx_check_header(InputFile& file) {
    if (!file.is_open()) return kPcxCannotOpen;
    uint8_t bytes[kPcxHeaderSize];
    if (!file.read(bytes)) return kPcxShortHeader;
    PCXInfo = pcx_header_from_bytes(bytes);
    uint16_t result = 0;
    if (PCXInfo.manufacturer != kPcxManufacturer || PCXInfo.encoding != kPcxRunLengthEncoding ||
        !extent_is_usable(PCXInfo))
        result |= kPcxBadHeader;
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    if (PCXInfo.bitsPerPixel != bitmap->pixBits) result |= kPcxBitsMismatch;
    if (PCXInfo.planes != bitmap->pixPlanes && bitmap->devTech != 0 && bitmap->devTech != 1)
        result |= kPcxPlanesMismatch;
    return result;
}

// The text for a failed check; the later of these reasons hides the earlier.
void report_check(uint16_t result, const char* name) {
    if (result & kPcxBitsMismatch) std::snprintf(msg, kMsgSize, "Bits/pixel not compatible with display");
    if (result & kPcxPlanesMismatch) std::snprintf(msg, kMsgSize, "Planes/pixel not compatible with display");
    if (result & kPcxCannotOpen) std::snprintf(msg, kMsgSize, "Can't open %s", name);
    if (result & kPcxBadHeader) std::snprintf(msg, kMsgSize, "%s has a bad header", name);
    if (result & kPcxShortHeader) std::snprintf(msg, kMsgSize, "Could not read %s", name);
}

// Decodes one row of `total` bytes, keeping those that fit in keep. False
// when the file ends first.
bool decode_row(InputFile& file, size_t total, std::span<uint8_t> keep) {
    size_t produced = 0;
    for (;;) {
        const auto in = file.fill(2);
        const PcxLineProgress p = pcx_decode_line(in, total, keep, produced);
        file.consume(p.consumed);
        produced = p.produced;
        if (p.done) return true;
        if (p.consumed == 0 && in.size() < 2) return false;
    }
}

// 0 done, 1 no row buffer, kPcxCutShort when the file ends before the rows
// the port takes.
uint16_t pcx_decode_image(InputFile& file) {
    // The destination origin; the picture's top-left goes to the port's.
    Pt = {0, 0};
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    const size_t line = PCXInfo.bytesPerLine;
    const size_t total = size_t(PCXInfo.planes) * line;
    // File planes the port does not have are decoded and dropped; planes
    // the file does not have stay zero.
    const size_t kept = line * size_t(bitmap->pixPlanes);
    HeapBlock image(sizeof(imageHdr) + kept);
    if (!image.get()) {
        mem_err("PCXread image header");
        return 1;
    }
    const int width = PCXInfo.xmax - PCXInfo.xmin + 1;
    const int bits = PCXInfo.bitsPerPixel;
    // Only the pixels the line holds are written.
    const int drawn = std::min<int>(width, int(line * 8 / size_t(bits)));
    *image_header(image.get()) = {int16_t(drawn), 1, 0, 0, int16_t(line), uint8_t(bits),
                                  uint8_t(bitmap->pixPlanes)};
    const std::span<uint8_t> keep(image_data(image.get()), std::min(kept, total));
    const int rows = PCXInfo.ymax - PCXInfo.ymin + 1;
    for (int i = 0; i < rows && i < bitmap->pixHeight; ++i) {
        if (!decode_row(file, total, keep)) return kPcxCutShort;
        if (drawn == 0) continue;
        const _rect r = {Pt.X, int16_t(Pt.Y + i), int16_t(Pt.X + drawn - 1), int16_t(Pt.Y + i)};
        WriteImage(&r, image.get());
    }
    return 0;
}

}  // namespace

uint16_t pcx_read(const char* name, uint8_t header_only, _palData* palette, PcxVgaColors* vga) {
    if (vga) vga->found = false;
    InputFile file(name);
    const uint16_t check = pcx_check_header(file);
    if (check != 0) {
        report_check(check, name);
        return check;
    }
    if (header_only) return 0;
    const uint16_t decoded = pcx_decode_image(file);
    if (decoded == kPcxCutShort) {
        std::snprintf(msg, kMsgSize, kDataEndsEarly, name);
        return decoded;
    }
    if (decoded != 0) {
        std::snprintf(msg, kMsgSize, "Error %d reading image", 1);
        return 1;
    }
    const uint8_t* colors = PCXInfo.palette;
    uint8_t tail[kVgaPaletteBytes];
    if (has_vga_palette(PCXInfo)) {
        const uint64_t after_pixels = file.remaining();
        const bool whole = file.read_tail(tail);
        if (const char* damage = vga_palette_damage(after_pixels, whole ? tail[0] : 0)) {
            std::snprintf(msg, kMsgSize, damage, name);
            return kPcxNoColors;
        }
        colors = tail + 1;
        if (vga) {
            std::memcpy(vga->rgb, colors, sizeof vga->rgb);
            vga->found = true;
        }
    }
    if (palette) rgb_to_palette(colors, kPcxPaletteColors, palette);
    return 0;
}
