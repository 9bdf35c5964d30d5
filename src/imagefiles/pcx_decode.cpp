// PCX pictures decoded whole, for those with more bits a pixel than the
// display: 8 bits in one plane with the 256 colours after the pixels, 24-bit
// pictures (three planes of 8 bits: red, green, blue), and fewer bits in
// planes or packed. They are then reduced to the display's colours.
#include <vector>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/pcx_rle.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_rows.h"

namespace {

bool is_indexed(const PcxHeader& h) {
    if (h.bitsPerPixel == 1) return h.planes >= 1 && h.planes <= 8;
    return h.planes == 1 && (h.bitsPerPixel == 2 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8);
}

bool is_true_colour(const PcxHeader& h) { return h.bitsPerPixel == 8 && h.planes == 3; }

// The 256 colours after the pixels of an 8-bit picture (after: the bytes
// that follow its pixels), else the header's 16; false when the 256 are
// damaged.
bool take_palette(std::span<const uint8_t> file, size_t after, const PcxHeader& h, DecodedPicture& out) {
    const uint8_t* colors = h.palette;
    int count = kPcxPaletteColors;
    if (has_vga_palette(h)) {
        const uint8_t mark = after >= kVgaPaletteBytes ? file[file.size() - kVgaPaletteBytes] : 0;
        out.damage = vga_palette_damage(after, mark);
        if (out.damage) return false;
        colors = file.data() + file.size() - kVgaPaletteBytes + 1;
        count = kPcxVgaColors;
    }
    for (int i = 0; i < count; ++i) out.palette.push_back({colors[3 * i], colors[3 * i + 1], colors[3 * i + 2], 255});
    return true;
}

}  // namespace

DecodeStatus decode_pcx(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    if (file.size() < kPcxHeaderSize || file[0] != kPcxManufacturer || file[2] != kPcxRunLengthEncoding)
        return DecodeStatus::NotThisFormat;
    const PcxHeader h = pcx_header_from_bytes(file.data());
    if (h.xmax < h.xmin || h.ymax < h.ymin) return DecodeStatus::Damaged;
    out.width = h.xmax - h.xmin + 1;
    out.height = h.ymax - h.ymin + 1;
    if (!picture_fits(uint64_t(out.width), uint64_t(out.height), max_pixels)) return DecodeStatus::TooLarge;
    const bool true_colour = is_true_colour(h);
    if (!true_colour && !is_indexed(h)) return DecodeStatus::Unsupported;
    const size_t line = h.bytesPerLine;
    if (line < line_bytes(out.width, h.bitsPerPixel)) return DecodeStatus::Damaged;

    const size_t width = size_t(out.width), total = line * h.planes;
    std::vector<uint8_t> row(total);
    if (true_colour)
        out.rgba.resize(width * size_t(out.height) * 4);
    else
        out.indices.resize(width * size_t(out.height));
    std::span<const uint8_t> codes = file.subspan(kPcxHeaderSize);
    for (size_t y = 0; y < size_t(out.height); ++y) {
        const PcxLineProgress p = pcx_decode_line(codes, total, row);
        if (!p.done) {
            out.damage = kDataEndsEarly;
            return DecodeStatus::Damaged;
        }
        codes = codes.subspan(p.consumed);
        if (true_colour) {
            uint8_t* pixel = &out.rgba[y * width * 4];
            for (size_t x = 0; x < width; ++x, pixel += 4) {
                pixel[0] = row[x], pixel[1] = row[line + x], pixel[2] = row[2 * line + x];
                pixel[3] = 255;
            }
        } else {
            image_lines_to_indices(row.data(), out.width, h.bitsPerPixel, h.planes, line, &out.indices[y * width]);
        }
    }
    if (!true_colour && !take_palette(file, codes.size(), h, out)) return DecodeStatus::Damaged;
    return DecodeStatus::Done;
}
