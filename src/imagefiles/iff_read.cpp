// Reading ILBM pictures: the chunk walk, then the body, one row at a time.
#include <cstdio>
#include <cstring>

#include "imagefiles/byte_order.h"
#include "imagefiles/byterun1.h"
#include "imagefiles/iff.h"
#include "imagefiles/input_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"

IffInfo IFF_info;

namespace {

// Pixel values have at most 8 bits; planes beyond carry nothing we keep.
constexpr int kMaxIndexPlanes = 8;
// The longest ByteRun1 code: a control byte and 128 literal bytes.
constexpr size_t kLongestCode = 129;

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

// Fills one plane row from the body, of which `left` bytes are still unread;
// false on a damaged body or one that ends first.
bool read_plane_row(InputFile& file, uint8_t compression, uint8_t* row, size_t rb, uint64_t& left) {
    if (compression == 0) {
        if (left < rb) return false;
        left -= rb;
        return file.read({row, rb});
    }
    size_t produced = 0;
    for (;;) {
        auto in = file.fill(kLongestCode);
        if (in.size() > left) in = in.first(size_t(left));
        const UnpackProgress p = byterun1_unpack(in, {row, rb}, produced);
        file.consume(p.consumed);
        left -= p.consumed;
        produced = p.produced;
        if (p.status == UnpackStatus::Done) return true;
        if (p.status == UnpackStatus::Overrun) return false;
        // Input ran out mid-code although all the body had was there.
        if (p.consumed == 0 && in.size() < kLongestCode) return false;
    }
}

// chunky: a "PBM " body, each row one byte per pixel (padded to even).
// body_length bytes are the body's: a picture whose rows need more is
// refused, not completed with whatever follows it.
uint8_t iff_decode_body(InputFile& file, bool chunky, uint64_t body_length) {
    const BMHD& bmhd = IFF_info.bmhd;
    if (bmhd.compression > 1) return 1;
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    const int width = bmhd.w;
    const size_t rb = size_t((width + 15) / 16) * 2;
    const int bits = bitmap->pixBits, planes = bitmap->pixPlanes;
    // One-bit planes go to the port as they are; other pixel formats are
    // built from the colour indices the planes make.
    const bool same_layout = bits == 1 && !chunky;
    const size_t image_bytes = same_layout ? rb : line_bytes(width, bits);
    const size_t data_size = image_bytes * size_t(planes);
    const size_t chunky_bytes = size_t(width + 1) & ~size_t(1);
    const size_t plane_store = same_layout ? 0 : rb * kMaxIndexPlanes + chunky_bytes;

    HeapBlock block(sizeof(imageHdr) + data_size + rb + plane_store);
    if (!block.get()) {
        mem_err("unpkPtr");
        return 1;
    }
    uint8_t* image = block.get();
    uint8_t* scratch = image_data(image) + data_size;
    uint8_t* plane_rows = scratch + rb;
    uint8_t* indices = plane_rows + rb * kMaxIndexPlanes;
    *image_header(image) = {int16_t(width), 1, 0, 0, int16_t(image_bytes), uint8_t(bits), uint8_t(planes)};

    uint64_t left = body_length;
    for (int r = 0; r < bmhd.h && r < bitmap->pixHeight; ++r) {
        if (chunky) {
            if (!read_plane_row(file, bmhd.compression, indices, chunky_bytes, left)) return 1;
        } else {
            for (int k = 0; k < bmhd.nPlanes; ++k) {
                uint8_t* target = scratch;
                if (same_layout && k < planes) target = image_data(image) + rb * size_t(k);
                if (!same_layout && k < kMaxIndexPlanes) target = plane_rows + rb * size_t(k);
                if (!read_plane_row(file, bmhd.compression, target, rb, left)) return 1;
            }
            if (!same_layout) image_lines_to_indices(plane_rows, width, 1, bmhd.nPlanes, rb, indices);
        }
        if (!same_layout) indices_to_image_lines(indices, width, bits, planes, image_bytes, image_data(image));
        const _rect row = {0, int16_t(r), int16_t(width - 1), int16_t(r)};
        WriteImage(&row, image);
    }
    return 0;
}

bool chunk_id_is(const uint8_t* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

uint8_t iff_walk_chunks(InputFile& file, int64_t limit, bool palette_only, bool chunky) {
    int64_t count = 0;
    bool bmhd_seen = false, cmap_seen = false;
    while (count < limit) {
        uint8_t header[8];
        if (!file.read(header)) return 1;
        const uint32_t stated = get_be32(header + 4);
        const uint64_t length = (uint64_t(stated) + 1) & ~uint64_t(1);
        if (chunk_id_is(header, "BMHD")) {
            uint8_t b[kBmhdSize];
            if (!file.read(b)) return 1;
            IFF_info.bmhd = parse_bmhd(b);
            // Coordinates are 16-bit signed: an empty or larger picture has
            // no place to go.
            if (IFF_info.bmhd.w == 0 || IFF_info.bmhd.h == 0 || IFF_info.bmhd.w > INT16_MAX ||
                IFF_info.bmhd.h > INT16_MAX)
                return 1;
            if (length > kBmhdSize && !file.skip(length - kBmhdSize)) return 1;
            bmhd_seen = true;
        } else if (chunk_id_is(header, "CMAP")) {
            if (!bmhd_seen) return 1;
            const uint64_t room = sizeof IFF_info.colormap;
            const size_t taken = size_t(length < room ? length : room);
            if (!file.read({IFF_info.colormap, taken})) return 1;
            if (length > taken && !file.skip(length - taken)) return 1;
            cmap_seen = true;
            if (palette_only) return 0;
        } else if (chunk_id_is(header, "BODY")) {
            if (!cmap_seen) return 1;
            return iff_decode_body(file, chunky, stated);
        } else if (!file.skip(length)) {
            return 1;
        }
        count += int64_t(length) + 8;
    }
    return 1;
}

}  // namespace

uint8_t iff_read(const char* name, int16_t palette_only, _palData* palette) {
    std::snprintf(msg, kMsgSize, "%s isn't IFF", name);
    InputFile file(name);
    if (!file.is_open()) {
        std::snprintf(msg, kMsgSize, "Can't open %s", name);
        return 1;
    }
    uint8_t form[12];
    if (!file.read(form)) return 1;
    IFF_info = {};
    if (!chunk_id_is(form, "FORM") || !(chunk_id_is(form + 8, "ILBM") || chunk_id_is(form + 8, "PBM ")))
        return 1;
    const int64_t limit = int64_t(int32_t(get_be32(form + 4))) - 12;
    const bool chunky = chunk_id_is(form + 8, "PBM ");
    const uint8_t result = iff_walk_chunks(file, limit, palette_only != 0, chunky);
    if (result == 0 && palette) rgb_to_palette(IFF_info.colormap, kFilePaletteColors, palette);
    return result;
}
