/*
 * Decodes through libpng's simplified API; one function reports failure by its result, the other
 * records it as a non-fatal test failure.
 */
#include "support/png_reader.h"

#include <gtest/gtest.h>
#include <png.h>

namespace support {

bool ReadPng(const std::string& path, RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which then counts 3 bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

RgbImage read_png(const std::string& path) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(path, image)) << path;
    return image;
}

}  // namespace support
