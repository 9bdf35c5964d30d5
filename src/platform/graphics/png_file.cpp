/*
 * Hands a caller's 8-bit index frame and 256-entry palette to libpng's simplified write API, and
 * turns a failure into a message that starts with the path.
 */
#include "png_file.h"

#include <png.h>

bool WriteIndexedPng(const std::string& path, const uint8_t* indices, int width, int height,
                     const RgbColor palette[256], std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    static_assert(sizeof(RgbColor) == 3, "the colour map is packed RGB");
    // The row stride equals width, so rows must follow each other without padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, indices, width, palette)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}
