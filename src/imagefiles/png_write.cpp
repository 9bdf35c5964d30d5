/*
 * Turns the current port's pixels, or indices the caller gives, into a palette PNG built in memory
 * and then written out. png_write gathers the port's rows and hands them to png_write_indices,
 * which checks the size, builds the colour map, encodes and commits. A failed check, encode or
 * write returns 1.
 */
#include "imagefiles/png_write.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "imagefiles/grid_record.h"
#include "imagefiles/output_file.h"
#include "imagefiles/palette_bytes.h"
#include "platform/graphics/kit.h"

namespace {

// The bitmap's pixels as colour indices, row by row.
std::vector<uint8_t> read_indices(const _bitmap* bitmap) {
    const int width = bitmap->pixWidth, height = bitmap->pixHeight;
    std::vector<uint8_t> indices(size_t(width) * size_t(height));
    // GetPixelRow is given no bitmap, so bitmap must be the one of the current port.
    for (int y = 0; y < height; ++y)
        GetPixelRow(0, int16_t(y), int16_t(width), indices.data() + size_t(width) * size_t(y));
    return indices;
}

}  // namespace

uint16_t png_write(const char* name, const _palData* palette, int count, const GridRecord* grid) {
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    if (!bitmap || bitmap->pixWidth <= 0 || bitmap->pixHeight <= 0) return 1;
    return png_write_indices(name, bitmap->pixWidth, bitmap->pixHeight, read_indices(bitmap), palette, count, grid);
}

uint16_t png_write_indices(const char* name, int width, int height, const std::vector<uint8_t>& indices,
                           const _palData* palette, int count, const GridRecord* grid) {
    if (width <= 0 || height <= 0 || indices.size() != size_t(width) * size_t(height)) return 1;
    // The check above leaves at least one index, so max_element has one to point at.
    const int highest = *std::max_element(indices.begin(), indices.end());
    // With count 16 and a highest index of 20 the map gets 21 entries, the last 5 left black by
    // the zero fill.
    const int entries = std::clamp(std::max(count, highest + 1), 1, 256);
    std::vector<uint8_t> colormap(size_t(entries) * 3, 0);
    palette_to_rgb(palette, std::min(count, entries), colormap.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(entries);
    // Made in memory first, so that a grid can go in after the header chunk.
    png_alloc_size_t size = 0;
    // Given a null buffer, libpng only reports in size the bytes needed; the second call fills the
    // buffer.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), 0, colormap.data())) return 1;
    std::vector<uint8_t> png(size);
    const bool made = png_image_write_to_memory(&image, png.data(), &size, 0, indices.data(), 0, colormap.data());
    png_image_free(&image);
    if (!made) return 1;
    png.resize(size);
    if (grid) png = png_with_text(png, kGridKeyword, grid_record_text(*grid));
    OutputFile file(name);
    if (!file) return 1;
    if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) return 1;
    return file.commit() ? 0 : 1;
}
