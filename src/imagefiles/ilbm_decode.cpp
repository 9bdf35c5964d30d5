// ILBM pictures decoded whole, for those the display cannot show as they are:
// more planes than the display has bits (up to 8 planes, or the one byte a
// pixel of a "PBM " body), 24 or 32 planes of red, green and blue, and the
// HAM and Extra Half-Brite modes, whose pixels make colours of their own.
// They are then reduced to the display's colours. The chunks must come as
// the port reader takes them: BMHD, then CMAP (not needed for true colour),
// then BODY.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagefiles/byte_order.h"
#include "imagefiles/byterun1.h"
#include "imagefiles/decoded_picture.h"
#include "imagefiles/ilbm_rules.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_rows.h"

namespace {

constexpr int kMaxIndexPlanes = 8;
constexpr size_t kCmapColors = 256;

bool is_id(std::span<const uint8_t> at, const char* id) { return at.size() >= 4 && std::memcmp(at.data(), id, 4) == 0; }

// One row of n bytes from the body, uncompressed or packed; null when done,
// else what is wrong.
const char* take_row(std::span<const uint8_t>& body, uint8_t compression, uint8_t* row, size_t n) {
    if (compression == 0) {
        if (body.size() < n) return kDataEndsEarly;
        std::memcpy(row, body.data(), n);
        body = body.subspan(n);
        return nullptr;
    }
    const UnpackProgress p = byterun1_unpack(body, {row, n});
    body = body.subspan(p.consumed);
    if (p.status == UnpackStatus::Overrun) return kDataCorrupt;
    return p.status == UnpackStatus::Done ? nullptr : kDataEndsEarly;
}

// HAM (6 or 8 planes): the top two bits of a pixel say whether its low bits
// are a colour of the map or the new blue, red or green of the pixel to its
// left; a row starts from colour 0. A new channel value replaces the top bits
// and keeps the low ones of the colour before, as the AGA chips (and
// netpbm) do.
void ham_row(const uint8_t* indices, size_t width, int planes, const std::vector<PictureColor>& map, uint8_t* rgba) {
    const int value_bits = planes - 2, shift = 8 - value_bits;
    const unsigned value_mask = (1u << value_bits) - 1, kept_mask = (1u << shift) - 1;
    PictureColor c = map.empty() ? PictureColor{0, 0, 0, 255} : map[0];
    const auto modified = [&](uint8_t before, unsigned v) { return uint8_t((v << shift) | (before & kept_mask)); };
    for (size_t x = 0; x < width; ++x, rgba += 4) {
        const unsigned v = indices[x] & value_mask;
        switch (indices[x] >> value_bits) {
        case 0: c = v < map.size() ? map[v] : PictureColor{0, 0, 0, 255}; break;
        case 1: c.b = modified(c.b, v); break;
        case 2: c.r = modified(c.r, v); break;
        default: c.g = modified(c.g, v); break;
        }
        rgba[0] = c.r, rgba[1] = c.g, rgba[2] = c.b, rgba[3] = 255;
    }
}

// Extra Half-Brite: indices 32 to 63 are colours 0 to 31 at half their
// brightness.
void add_half_brite(std::vector<PictureColor>& map) {
    map.resize(32, PictureColor{0, 0, 0, 255});
    for (size_t i = 0; i < 32; ++i)
        map.push_back({uint8_t(map[i].r >> 1), uint8_t(map[i].g >> 1), uint8_t(map[i].b >> 1), 255});
}

// Plane groups of 8 bits: red, green, blue (and alpha, dropped).
void true_color_row(const uint8_t* planes, size_t rb, size_t width, uint8_t* rgba) {
    for (size_t x = 0; x < width; ++x, rgba += 4) {
        for (size_t channel = 0; channel < 3; ++channel) {
            unsigned level = 0;
            for (size_t bit = 0; bit < 8; ++bit) {
                const uint8_t* plane = planes + rb * (channel * 8 + bit);
                level |= unsigned((plane[x / 8] >> (7 - x % 8)) & 1) << bit;
            }
            rgba[channel] = uint8_t(level);
        }
        rgba[3] = 255;
    }
}

struct Layout {
    BMHD bmhd{};
    uint32_t camg = 0;
    bool chunky = false;
};

DecodeStatus decode_body(std::span<const uint8_t> body, const Layout& l, DecodedPicture& out) {
    const BMHD& h = l.bmhd;
    const size_t width = h.w, rb = (width + 15) / 16 * 2;
    const size_t chunky_bytes = (width + 1) & ~size_t(1);
    const int row_planes = body_planes(h);
    const bool true_color = is_true_color(h), ham = is_ham(h, l.camg);
    std::vector<uint8_t> planes(l.chunky ? chunky_bytes : rb * size_t(row_planes)), indices(width);
    if (true_color || ham)
        out.rgba.resize(width * h.h * 4);
    else
        out.indices.resize(width * h.h);
    for (size_t y = 0; y < h.h; ++y) {
        if (l.chunky) {
            out.damage = take_row(body, h.compression, planes.data(), chunky_bytes);
            if (out.damage) return DecodeStatus::Damaged;
            std::memcpy(&out.indices[y * width], planes.data(), width);
            continue;
        }
        for (int k = 0; k < row_planes; ++k) {
            out.damage = take_row(body, h.compression, &planes[rb * size_t(k)], rb);
            if (out.damage) return DecodeStatus::Damaged;
        }
        if (true_color) {
            true_color_row(planes.data(), rb, width, &out.rgba[y * width * 4]);
            continue;
        }
        uint8_t* row = ham ? indices.data() : &out.indices[y * width];
        image_lines_to_indices(planes.data(), h.w, 1, h.nPlanes, rb, row);
        if (ham) ham_row(row, width, h.nPlanes, out.palette, &out.rgba[y * width * 4]);
    }
    if (ham) out.palette.clear();
    return DecodeStatus::Done;
}

// Which pictures are read: index planes up to 8, HAM6 and HAM8, true colour;
// ByteRun1 or no compression.
bool readable(const Layout& l) {
    const BMHD& h = l.bmhd;
    if (h.compression > 1) return false;
    if (is_true_color(h)) return !l.chunky;
    if (is_ham(h, l.camg)) return !l.chunky;
    return h.nPlanes <= kMaxIndexPlanes;
}

}  // namespace

DecodeStatus decode_ilbm(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    if (file.size() < 12 || !is_id(file, "FORM") ||
        !(is_id(file.subspan(8), "ILBM") || is_id(file.subspan(8), "PBM ")))
        return DecodeStatus::NotThisFormat;
    Layout l;
    l.chunky = is_id(file.subspan(8), "PBM ");
    std::span<const uint8_t> chunks = file.subspan(12);
    bool bmhd_seen = false, cmap_seen = false;
    out.damage = kNoBody;
    while (chunks.size() >= 8) {
        const uint64_t stated = get_be32(chunks.data() + 4);
        const std::span<const uint8_t> id = chunks.first(4);
        chunks = chunks.subspan(8);
        const size_t length = size_t(std::min<uint64_t>(stated, chunks.size()));
        const std::span<const uint8_t> data = chunks.first(length);
        if (is_id(id, "BMHD")) {
            out.damage = kChunkCutShort;
            if (length < kBmhdSize) return DecodeStatus::Damaged;
            l.bmhd = parse_bmhd(data.data());
            out.width = l.bmhd.w, out.height = l.bmhd.h;
            out.damage = bmhd_damage(l.bmhd);
            if (out.damage) return DecodeStatus::Damaged;
            if (!picture_fits(l.bmhd.w, l.bmhd.h, max_pixels)) return DecodeStatus::TooLarge;
            bmhd_seen = true;
        } else if (is_id(id, "CMAP")) {
            out.damage = kNoBmhdBeforeCmap;
            if (!bmhd_seen) return DecodeStatus::Damaged;
            for (size_t i = 0; i + 3 <= length && out.palette.size() < kCmapColors; i += 3)
                out.palette.push_back({data[i], data[i + 1], data[i + 2], 255});
            cmap_seen = true;
        } else if (is_id(id, "CAMG")) {
            out.damage = kChunkCutShort;
            if (length < 4) return DecodeStatus::Damaged;
            l.camg = get_be32(data.data());
        } else if (is_id(id, "BODY")) {
            out.damage = bmhd_seen ? kNoCmapBeforeBody : kNoBmhdBeforeBody;
            if (!bmhd_seen || (!cmap_seen && !is_true_color(l.bmhd))) return DecodeStatus::Damaged;
            out.damage = nullptr;
            if (!readable(l)) return DecodeStatus::Unsupported;
            if (is_half_brite(l.bmhd, l.camg)) add_half_brite(out.palette);
            return decode_body(data, l, out);
        }
        // Chunks of odd length are followed by a pad byte.
        chunks = chunks.subspan(std::min(chunks.size(), size_t(stated + (stated & 1))));
    }
    return DecodeStatus::Damaged;
}
