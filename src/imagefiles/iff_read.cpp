// Reading ILBM pictures: the chunk walk, then the body, one row at a time.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imagefiles/byte_order.h"
#include "imagefiles/byterun1.h"
#include "imagefiles/iff.h"
#include "imagefiles/ilbm_rules.h"
#include "imagefiles/input_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"

IffInfo IFF_info;

namespace {

// Pixel values have at most 8 bits; planes beyond carry nothing we keep.
constexpr int kMaxIndexPlanes = 8;
// The longest ByteRun1 code: a control byte and 128 literal bytes.
constexpr size_t kLongestCode = 129;

constexpr const char* kNoMemory = "Not enough memory to load the image";
// With the picture's width and height after the name.
constexpr const char* kTooLarge = "%s is too large: %d x %d pixels";

// Fills one plane row from the body, of which `left` bytes are still unread;
// null when done, else what is wrong.
const char* read_plane_row(InputFile& file, uint8_t compression, uint8_t* row, size_t rb, uint64_t& left) {
    if (compression == 0) {
        if (left < rb || !file.read({row, rb})) return kDataEndsEarly;
        left -= rb;
        return nullptr;
    }
    size_t produced = 0;
    for (;;) {
        auto in = file.fill(kLongestCode);
        if (in.size() > left) in = in.first(size_t(left));
        const UnpackProgress p = byterun1_unpack(in, {row, rb}, produced);
        file.consume(p.consumed);
        left -= p.consumed;
        produced = p.produced;
        if (p.status == UnpackStatus::Done) return nullptr;
        if (p.status == UnpackStatus::Overrun) return kDataCorrupt;
        // Input ran out mid-code although all the body had was there.
        if (p.consumed == 0 && in.size() < kLongestCode) return kDataEndsEarly;
    }
}

// chunky: a "PBM " body, each row one byte per pixel (padded to even).
// body_length bytes are the body's: a picture whose rows need more is
// refused, not completed with whatever follows it. A mask plane after a
// row's planes is read past.
const char* iff_decode_body(InputFile& file, bool chunky, uint64_t body_length) {
    const BMHD& bmhd = IFF_info.bmhd;
    if (bmhd.compression > 1) return kUnknownCompression;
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
        return kNoMemory;
    }
    uint8_t* image = block.get();
    uint8_t* scratch = image_data(image) + data_size;
    uint8_t* plane_rows = scratch + rb;
    uint8_t* indices = plane_rows + rb * kMaxIndexPlanes;
    *image_header(image) = {int16_t(width), 1, 0, 0, int16_t(image_bytes), uint8_t(bits), uint8_t(planes)};

    uint64_t left = body_length;
    const int row_planes = body_planes(bmhd);
    const int index_planes = std::min<int>(bmhd.nPlanes, kMaxIndexPlanes);
    for (int r = 0; r < bmhd.h && r < bitmap->pixHeight; ++r) {
        if (chunky) {
            if (const char* damage = read_plane_row(file, bmhd.compression, indices, chunky_bytes, left)) return damage;
        } else {
            for (int k = 0; k < row_planes; ++k) {
                uint8_t* target = scratch;
                if (same_layout && k < planes && k < bmhd.nPlanes) target = image_data(image) + rb * size_t(k);
                if (!same_layout && k < index_planes) target = plane_rows + rb * size_t(k);
                if (const char* damage = read_plane_row(file, bmhd.compression, target, rb, left)) return damage;
            }
            if (!same_layout) image_lines_to_indices(plane_rows, width, 1, index_planes, rb, indices);
        }
        if (!same_layout) indices_to_image_lines(indices, width, bits, planes, image_bytes, image_data(image));
        const _rect row = {0, int16_t(r), int16_t(width - 1), int16_t(r)};
        WriteImage(&row, image);
    }
    return nullptr;
}

bool chunk_id_is(const uint8_t* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

// The BMHD's 20 bytes, and what is wrong with it.
const char* take_bmhd(InputFile& file, uint64_t length) {
    uint8_t b[kBmhdSize];
    if (length < kBmhdSize || !file.read(b)) return kChunkCutShort;
    IFF_info.bmhd = parse_bmhd(b);
    if (const char* damage = bmhd_damage(IFF_info.bmhd)) return damage;
    // Coordinates are 16-bit signed: a larger picture has no place to go.
    if (IFF_info.bmhd.w > INT16_MAX || IFF_info.bmhd.h > INT16_MAX) return kTooLarge;
    if (length > kBmhdSize && !file.skip(length - kBmhdSize)) return kChunkCutShort;
    return nullptr;
}

const char* take_cmap(InputFile& file, uint64_t length) {
    const uint64_t room = sizeof IFF_info.colormap;
    const size_t taken = size_t(length < room ? length : room);
    if (!file.read({IFF_info.colormap, taken})) return kChunkCutShort;
    if (length > taken && !file.skip(length - taken)) return kChunkCutShort;
    return nullptr;
}

const char* take_camg(InputFile& file, uint64_t length) {
    uint8_t b[4];
    if (length < sizeof b || !file.read(b)) return kChunkCutShort;
    IFF_info.camg = get_be32(b);
    if (length > sizeof b && !file.skip(length - sizeof b)) return kChunkCutShort;
    return nullptr;
}

// Null when done, else what is wrong. With palette_only the walk ends at the
// BODY, and once the colour map is read nothing after it is a reason to fail.
const char* iff_walk_chunks(InputFile& file, int64_t limit, bool palette_only, bool chunky) {
    int64_t count = 0;
    bool bmhd_seen = false, cmap_seen = false;
    const char* damage = nullptr;
    while (count < limit && !damage) {
        uint8_t header[8];
        if (!file.read(header)) {
            damage = kNoBody;
            break;
        }
        const uint32_t stated = get_be32(header + 4);
        const uint64_t length = (uint64_t(stated) + 1) & ~uint64_t(1);
        if (chunk_id_is(header, "BMHD")) {
            damage = take_bmhd(file, length);
            bmhd_seen = true;
        } else if (chunk_id_is(header, "CMAP")) {
            if (!bmhd_seen) return kNoBmhdBeforeCmap;
            damage = take_cmap(file, length);
            cmap_seen = !damage;
        } else if (chunk_id_is(header, "CAMG")) {
            damage = take_camg(file, length);
        } else if (chunk_id_is(header, "BODY")) {
            if (!bmhd_seen) return kNoBmhdBeforeBody;
            // Pixels of their own colours need no colour map.
            if (!cmap_seen && !is_true_color(IFF_info.bmhd)) return kNoCmapBeforeBody;
            if (palette_only) return nullptr;
            return iff_decode_body(file, chunky, stated);
        } else if (!file.skip(length)) {
            damage = kChunkCutShort;
        }
        count += int64_t(length) + 8;
    }
    if (palette_only && cmap_seen && bmhd_seen && !bmhd_damage(IFF_info.bmhd)) return nullptr;
    return damage ? damage : kNoBody;
}

}  // namespace

uint8_t iff_read(const char* name, int16_t palette_only, _palData* palette) {
    std::snprintf(msg, kMsgSize, kNotIff, name);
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
    if (const char* damage = iff_walk_chunks(file, limit, palette_only != 0, chunky)) {
        if (damage == kTooLarge)
            std::snprintf(msg, kMsgSize, damage, name, IFF_info.bmhd.w, IFF_info.bmhd.h);
        else
            std::snprintf(msg, kMsgSize, damage, name);
        return 1;
    }
    if (palette) rgb_to_palette(IFF_info.colormap, kFilePaletteColors, palette);
    return 0;
}
