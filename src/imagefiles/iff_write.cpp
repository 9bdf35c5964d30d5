// Writing the current port as an ILBM file with ByteRun1 packing: one plane
// per bit of the port's pixels.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "imagefiles/byte_order.h"
#include "imagefiles/byterun1.h"
#include "imagefiles/grid_record.h"
#include "imagefiles/iff.h"
#include "imagefiles/output_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"

namespace {

bool write_bytes(std::FILE* file, const void* bytes, size_t n) {
    return std::fwrite(bytes, 1, n, file) == n;
}

// The id is copied as four bare characters without its terminator, and the length goes out
// big-endian.
bool write_chunk_header(std::FILE* file, const char* id, uint32_t length) {
    uint8_t h[8];
    std::memcpy(h, id, 4);
    put_be32(h + 4, length);
    return write_bytes(file, h, sizeof h);
}

// The grid's text in a chunk of its own, padded to an even length.
bool write_grid_chunk(std::FILE* file, const std::string& text) {
    const uint8_t pad = 0;
    // The chunk states the text's unpadded length; the pad byte is left out here but counted in
    // the FORM's size by iff_write.
    return write_chunk_header(file, kGridChunkId, uint32_t(text.size())) && write_bytes(file, text.data(), text.size()) &&
           (text.size() % 2 == 0 || write_bytes(file, &pad, 1));
}

// Packs one plane row; writes it unless file is null. 0 on a write error.
size_t iff_pack_row(const uint8_t* plane, size_t plane_bytes, uint8_t* packed, std::FILE* file) {
    // Without a file the packer gets a null target, and only the size it returns is used.
    const size_t size = byterun1_pack({plane, plane_bytes}, file ? packed : nullptr);
    if (file && !write_bytes(file, packed, size)) return 0;
    return size;
}

// Packs the whole port, plane rows of every row in turn, and writes it to
// file unless it is null. Returns the body's size with its pad byte; 0 on
// failure.
uint32_t iff_pack_body(std::FILE* file) {
    _metaPort* port;
    GetPort(&port);
    const _rect& pr = port->portRect;
    const _rect first = {pr.Xmin, pr.Ymin, pr.Xmax, pr.Ymin};
    Image_Size = ImageSize(&first);
    HeapBlock image{size_t(Image_Size)};
    if (!image.get()) {
        mem_err("IFFwrite raster line buffer");
        return 0;
    }
    // This read serves only to learn the layout from the image header; the loop below reads the
    // same row again for its pixels.
    ReadImage(&first, image.get());
    const imageHdr header = *image_header(image.get());
    const int width = header.imWidth, bits = header.imBits, planes = header.imPlanes;
    const size_t row_bytes = size_t(header.imBytes);
    const size_t plane_bytes = size_t((width + 15) / 16) * 2;
    // ILBM rows are padded to 16 bits, which the port's rows need not be: 101 pixels take 14 bytes
    // here. Copying the smaller count keeps within both buffers.
    const size_t kept_bytes = row_bytes < plane_bytes ? row_bytes : plane_bytes;
    // One block holds three areas in turn: a plane row, its packed form at its longest, and one
    // colour index per pixel.
    HeapBlock buffers(plane_bytes + byterun1_packed_limit(plane_bytes) + size_t(width));
    if (!buffers.get()) {
        mem_err("IFFwrite plane buffer");
        return 0;
    }
    uint8_t* plane = buffers.get();
    uint8_t* packed = plane + plane_bytes;
    uint8_t* indices = packed + byterun1_packed_limit(plane_bytes);
    // The bits past the picture's right edge are written as zeros.
    const uint8_t last_mask = uint8_t(0xFF00 >> ((width - 1) % 8 + 1));

    uint64_t total = 0;
    for (int16_t y = pr.Ymin; y <= pr.Ymax; ++y) {
        const _rect row = {pr.Xmin, y, pr.Xmax, y};
        ReadImage(&row, image.get());
        const uint8_t* lines = image_data(image.get());
        if (bits != 1) image_lines_to_indices(lines, width, bits, planes, row_bytes, indices);
        for (int k = 0; k < bits * planes; ++k) {
            if (bits == 1) {
                std::memset(plane, 0, plane_bytes);
                std::memcpy(plane, lines + size_t(k) * row_bytes, kept_bytes);
                plane[(width - 1) / 8] &= last_mask;
            } else {
                indices_to_plane(indices, width, k, plane, plane_bytes);
            }
            const size_t size = iff_pack_row(plane, plane_bytes, packed, file);
            if (size == 0) return 0;
            total += size;
        }
        // Another increment would wrap y to a negative row, and the loop would never end.
        if (y == INT16_MAX) break;
    }
    // The pad byte is counted in the BODY's length, so the length returned is even in both passes.
    if (total % 2) {
        if (file && std::fputc(0, file) == EOF) return 0;
        ++total;
    }
    return total > UINT32_MAX - 200 ? 0 : uint32_t(total);
}

}  // namespace

// Call this before iff_write, which takes its CMAP from IFF_info; an iff_read in between replaces
// those colours.
void palette_to_IFF(const _palData* palette, int16_t depth) {
    palette_to_rgb(palette, colors_for_depth(depth, kIffColorMapColors), IFF_info.colormap);
}

// Packs the port twice, because the FORM and BODY headers precede the pixels and must state their
// size: first without a file to measure, then into it. The port's pixels must not change in
// between.
uint8_t iff_write(const char* name, int16_t x, int16_t y, const GridRecord* grid) {
    OutputFile file(name);
    if (!file) return 1;
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    const uint32_t body_length = iff_pack_body(nullptr);
    if (body_length == 0) return 1;

    const int planes = bitmap->pixBits * bitmap->pixPlanes;
    // 4 planes make 16 colours, raised to 32; 6 planes give 64, and 8 or more give 256.
    const int colors = planes >= 8 ? kIffColorMapColors : std::max(kIffMinWrittenColors, 1 << planes);
    const uint32_t cmap_size = uint32_t(colors) * 3;
    const std::string grid_text = grid ? grid_record_text(*grid) : std::string();
    const uint32_t grid_size = grid ? 8 + uint32_t(grid_text.size() + grid_text.size() % 2) : 0;
    // In order: the ILBM type, BMHD with its header, CMAP with its header, the grid chunk, and the
    // BODY's header. With 32 colours and no grid that is 4 + 28 + 104 + 8 = 144.
    const uint32_t headers_size = 4 + 8 + kBmhdSize + 8 + cmap_size + grid_size + 8;
    if (!write_chunk_header(file.get(), "FORM", headers_size + body_length) ||
        !write_bytes(file.get(), "ILBM", 4))
        return 1;

    const _rect& pr = port->portRect;
    _rect screen;
    ScreenRect(&screen);
    // Masking stays 0, so readers expect no mask plane after a row's planes.
    uint8_t bmhd[kBmhdSize] = {};
    put_be16(bmhd, uint16_t(pr.Xmax - pr.Xmin + 1));
    put_be16(bmhd + 2, uint16_t(pr.Ymax - pr.Ymin + 1));
    put_be16(bmhd + 4, uint16_t(x));
    put_be16(bmhd + 6, uint16_t(y));
    bmhd[8] = uint8_t(planes);
    // Compression 1 is ByteRun1, matching what iff_pack_row produces.
    bmhd[10] = 1;
    bmhd[14] = uint8_t(bitmap->pixResX);
    bmhd[15] = uint8_t(bitmap->pixResY);
    put_be16(bmhd + 16, uint16_t(screen.Xmax + 1));
    put_be16(bmhd + 18, uint16_t(screen.Ymax + 1));
    if (!write_chunk_header(file.get(), "BMHD", kBmhdSize) || !write_bytes(file.get(), bmhd, kBmhdSize))
        return 1;
    if (!write_chunk_header(file.get(), "CMAP", cmap_size) ||
        !write_bytes(file.get(), IFF_info.colormap, cmap_size))
        return 1;
    // The grid must come before the BODY, so that a file's first bytes up to its pixels are enough
    // to find it.
    if (grid && !write_grid_chunk(file.get(), grid_text)) return 1;
    if (!write_chunk_header(file.get(), "BODY", body_length)) return 1;
    // A write error returns 0, which can't equal the measured length, so this one comparison
    // catches both failure and a changed size.
    if (iff_pack_body(file.get()) != body_length) return 1;
    return file.commit() ? 0 : 1;
}
