// ILBM pictures decoded whole, for those with more planes than the display
// has bits (up to 8 planes, or the one byte a pixel of a "PBM " body), to be
// reduced to the display's colours. The chunks must come as the port reader
// takes them: BMHD, then CMAP, then BODY.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imagefiles/byte_order.h"
#include "imagefiles/byterun1.h"
#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_rows.h"

namespace {

constexpr size_t kBmhdBytes = 20;
constexpr int kMaxIndexPlanes = 8;

bool is_id(std::span<const uint8_t> at, const char* id) { return at.size() >= 4 && std::memcmp(at.data(), id, 4) == 0; }

// One row of n bytes from the body, uncompressed or packed; false when the
// body ends first or a code overfills the row.
bool take_row(std::span<const uint8_t>& body, uint8_t compression, uint8_t* row, size_t n) {
    if (compression == 0) {
        if (body.size() < n) return false;
        std::memcpy(row, body.data(), n);
        body = body.subspan(n);
        return true;
    }
    const UnpackProgress p = byterun1_unpack(body, {row, n});
    body = body.subspan(p.consumed);
    return p.status == UnpackStatus::Done;
}

struct Bmhd {
    int width = 0, height = 0, planes = 0, compression = 0;
};

DecodeStatus decode_body(std::span<const uint8_t> body, const Bmhd& h, bool chunky, DecodedPicture& out) {
    const size_t width = size_t(h.width);
    const size_t rb = (width + 15) / 16 * 2;
    const size_t chunky_bytes = (width + 1) & ~size_t(1);
    std::vector<uint8_t> planes(chunky ? chunky_bytes : rb * size_t(h.planes));
    out.indices.resize(width * size_t(h.height));
    for (size_t y = 0; y < size_t(h.height); ++y) {
        uint8_t* indices = &out.indices[y * width];
        if (chunky) {
            if (!take_row(body, uint8_t(h.compression), planes.data(), chunky_bytes)) return DecodeStatus::Damaged;
            std::memcpy(indices, planes.data(), width);
            continue;
        }
        for (int k = 0; k < h.planes; ++k)
            if (!take_row(body, uint8_t(h.compression), &planes[rb * size_t(k)], rb)) return DecodeStatus::Damaged;
        image_lines_to_indices(planes.data(), h.width, 1, h.planes, rb, indices);
    }
    return DecodeStatus::Done;
}

}  // namespace

DecodeStatus decode_ilbm(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    if (file.size() < 12 || !is_id(file, "FORM") ||
        !(is_id(file.subspan(8), "ILBM") || is_id(file.subspan(8), "PBM ")))
        return DecodeStatus::NotThisFormat;
    const bool chunky = is_id(file.subspan(8), "PBM ");
    std::span<const uint8_t> chunks = file.subspan(12);
    bool bmhd_seen = false, cmap_seen = false;
    Bmhd h;
    while (chunks.size() >= 8) {
        const uint64_t stated = get_be32(chunks.data() + 4);
        const std::span<const uint8_t> id = chunks.first(4);
        chunks = chunks.subspan(8);
        const size_t length = size_t(std::min<uint64_t>(stated, chunks.size()));
        const std::span<const uint8_t> data = chunks.first(length);
        if (is_id(id, "BMHD")) {
            if (length < kBmhdBytes) return DecodeStatus::Damaged;
            h = {get_be16(data.data()), get_be16(data.data() + 2), data[8], data[10]};
            out.width = h.width, out.height = h.height;
            if (h.width == 0 || h.height == 0) return DecodeStatus::Damaged;
            if (!picture_fits(uint64_t(h.width), uint64_t(h.height), max_pixels)) return DecodeStatus::TooLarge;
            if (h.compression > 1 || h.planes < 1 || h.planes > kMaxIndexPlanes) return DecodeStatus::Unsupported;
            bmhd_seen = true;
        } else if (is_id(id, "CMAP")) {
            if (!bmhd_seen) return DecodeStatus::Damaged;
            for (size_t i = 0; i + 3 <= length && out.palette.size() < 256; i += 3)
                out.palette.push_back({data[i], data[i + 1], data[i + 2], 255});
            cmap_seen = true;
        } else if (is_id(id, "BODY")) {
            if (!cmap_seen) return DecodeStatus::Damaged;
            return decode_body(data, h, chunky, out);
        }
        // Chunks of odd length are followed by a pad byte.
        chunks = chunks.subspan(std::min(chunks.size(), size_t(stated + (stated & 1))));
    }
    return DecodeStatus::Damaged;
}
