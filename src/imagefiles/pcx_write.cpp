// Writing the current port's rectangle as a PCX file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "imagefiles/grid_record.h"
#include "imagefiles/output_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/pcx_rle.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"

namespace {

// Version 5 is the PCX version that allows a 256-colour palette after the pixels.
constexpr uint8_t kVersion = 5;

// The grid's mark and text in the header's filler, which readers pass over.
void put_grid(const GridRecord& grid, uint8_t* header) {
    // The text follows the four-byte mark and is cut so that at least one byte before kPcxGridEnd
    // stays as it was.
    const std::string text = grid_record_text(grid);
    std::memcpy(header + kPcxGridAt, kGridChunkId, 4);
    std::memcpy(header + kPcxGridAt + 4, text.data(), std::min(text.size(), kPcxGridEnd - kPcxGridAt - 5));
}

// 0 done, 1 failed.
uint16_t pcx_encode_image(const char* name, const GridRecord* grid) {
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    const _rect pr = port->portRect;
    // One row is read ahead of the loop to learn the layout; it has the same width as the later
    // ones, so the buffer fits them too.
    const _rect first = {pr.Xmin, 0, pr.Xmax, 0};
    Image_Size = ImageSize(&first);
    HeapBlock image{size_t(Image_Size)};
    if (!image.get()) {
        mem_err("PCXwrite raster line buffer");
        return 1;
    }
    ReadImage(&first, image.get());
    // A copy, because each later ReadImage writes into the same buffer.
    const imageHdr h = *image_header(image.get());
    const size_t row_bytes = size_t(h.imBytes);
    const size_t line = line_bytes(h.imWidth, h.imBits);
    // A line longer than row_bytes would make the encoder read past its plane.
    if (line == 0 || line > row_bytes) return 1;
    // The unused low bits of a line's last byte: 10 pixels of 1 bit in a 2-byte line give pad 6
    // and pad_mask 0x3F.
    const int pad = int(8 * line) - h.imBits * h.imWidth;
    const uint8_t pad_mask = uint8_t((1 << pad) - 1);

    PcxHeader header = {};
    header.manufacturer = kPcxManufacturer;
    header.version = kVersion;
    header.encoding = kPcxRunLengthEncoding;
    header.bitsPerPixel = uint8_t(bitmap->pixBits);
    header.xmin = uint16_t(pr.Xmin);
    header.ymin = uint16_t(pr.Ymin);
    header.xmax = uint16_t(pr.Xmax);
    header.ymax = uint16_t(pr.Ymax);
    _rect screen;
    ScreenRect(&screen);
    header.hres = uint16_t(screen.Xmax - screen.Xmin + 1);
    header.vres = uint16_t(screen.Ymax - screen.Ymin + 1);
    // These colours are whatever PCXInfo holds now, so palette_to_PCX must run before the write,
    // and after any PCX read, which replaces PCXInfo whole.
    std::copy(std::begin(PCXInfo.palette), std::end(PCXInfo.palette), header.palette);
    header.planes = uint8_t(bitmap->pixPlanes);
    header.bytesPerLine = uint16_t(line);
    uint8_t bytes[kPcxHeaderSize];
    pcx_header_to_bytes(header, bytes);
    // Must follow pcx_header_to_bytes, since it writes into the finished header bytes.
    if (grid) put_grid(*grid, bytes);

    OutputFile file(name);
    if (!file || std::fwrite(bytes, 1, sizeof bytes, file.get()) != sizeof bytes) return 1;
    HeapBlock coded(pcx_encoded_limit(line));
    if (!coded.get()) {
        mem_err("PCXwrite raster line buffer");
        return 1;
    }
    // Counting in int lets the loop end even when Ymax is the largest int16_t.
    for (int y = pr.Ymin; y <= pr.Ymax; ++y) {
        const _rect row = {pr.Xmin, int16_t(y), pr.Xmax, int16_t(y)};
        ReadImage(&row, image.get());
        for (int k = 0; k < h.imPlanes; ++k) {
            // Planes lie row_bytes apart in the image, but just the first line bytes of each are
            // coded, one plane at a time, to match bytesPerLine in the header.
            const uint8_t* plane = image_data(image.get()) + size_t(k) * row_bytes;
            const size_t n = pcx_encode_line({plane, line}, pad_mask, coded.get());
            if (std::fwrite(coded.get(), 1, n, file.get()) != n) return 1;
        }
    }
    if (has_vga_palette(header)) {
        uint8_t tail[1 + sizeof PCXVgaPalette];
        tail[0] = kVgaPaletteMark;
        std::memcpy(tail + 1, PCXVgaPalette, sizeof PCXVgaPalette);
        // The first colours are taken from the header again, so that both palettes in the file
        // agree on them.
        std::memcpy(tail + 1, header.palette, sizeof header.palette);
        if (std::fwrite(tail, 1, sizeof tail, file.get()) != sizeof tail) return 1;
    }
    // The failure returns above leave without commit; the file counts as written once this
    // succeeds.
    return file.commit() ? 0 : 1;
}

}  // namespace

void palette_to_PCX(const _palData* palette, int16_t depth) {
    // PCXInfo.palette has room for kPcxPaletteColors, so a deeper display's count is capped there.
    palette_to_rgb(palette, colors_for_depth(depth, kPcxPaletteColors), PCXInfo.palette);
    // 8-bit pictures carry their 256 colours after the pixels.
    if (depth >= 8) palette_to_rgb(palette, kPcxVgaColors, PCXVgaPalette);
}

uint16_t pcx_write(const char* name, const GridRecord* grid) {
    if (pcx_encode_image(name, grid) == 0) return 0;
    show_err("Error writing image");
    return 1;
}
