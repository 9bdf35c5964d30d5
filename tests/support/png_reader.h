// Reads a PNG file (any kind libpng understands) as 8-bit RGB pixels.
//   support::RgbImage image;  ASSERT_TRUE(support::ReadPng(path, image));
//   image.at(x, y) -> {r, g, b}
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // rows top to bottom, 3 bytes a pixel
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// False when the file is missing or not a valid PNG.
bool ReadPng(const std::string& path, RgbImage& image);

// A PNG the test expects to find (a shot, a chart); a missing or broken one
// fails the test and gives an empty image.
RgbImage read_png(const std::string& path);

}  // namespace support
