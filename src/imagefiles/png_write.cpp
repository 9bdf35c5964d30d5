#include "imagefiles/png_write.h"

#include <png.h>

#include <algorithm>
#include <vector>

#include "imagefiles/output_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"

namespace {

// The bitmap's pixels as colour indices, row by row; false without memory.
bool read_indices(const _bitmap* bitmap, std::vector<uint8_t>& indices) {
    const int width = bitmap->pixWidth, height = bitmap->pixHeight;
    const _rect first = {0, 0, int16_t(width - 1), 0};
    HeapBlock image{size_t(ImageSize(&first))};
    if (!image.get()) return false;
    indices.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const _rect row = {0, int16_t(y), int16_t(width - 1), int16_t(y)};
        ReadImage(&row, image.get());
        const imageHdr h = *image_header(image.get());
        image_lines_to_indices(image_data(image.get()), width, h.imBits, h.imPlanes, size_t(h.imBytes),
                               indices.data() + size_t(width) * size_t(y));
    }
    return true;
}

}  // namespace

uint16_t png_write(const char* name, const _palData* palette, int count) {
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    std::vector<uint8_t> indices;
    if (!bitmap || bitmap->pixWidth <= 0 || bitmap->pixHeight <= 0 || !read_indices(bitmap, indices)) return 1;
    const int highest = *std::max_element(indices.begin(), indices.end());
    const int entries = std::clamp(std::max(count, highest + 1), 1, 256);
    std::vector<uint8_t> colormap(size_t(entries) * 3, 0);
    palette_to_rgb(palette, std::min(count, entries), colormap.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap->pixWidth);
    image.height = png_uint_32(bitmap->pixHeight);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = png_uint_32(entries);
    OutputFile file(name);
    if (!file) return 1;
    const bool written = png_image_write_to_stdio(&image, file.get(), 0, indices.data(), 0, colormap.data());
    png_image_free(&image);
    return written && file.commit() ? 0 : 1;
}
