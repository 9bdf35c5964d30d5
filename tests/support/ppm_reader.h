// Reads a binary PPM (P6 with a maximum value of 255, as netpbm's tools write
// it) as 8-bit RGB pixels.
#pragma once
#include <string>
#include <string_view>

#include "support/png_reader.h"

namespace support {
// False when bytes are not such a PPM or hold too few pixels.
bool ParsePpm(std::string_view bytes, RgbImage& image);
// Decodes a picture file with a netpbm converter ("pcxtoppm", "ilbmtoppm");
// an empty image when it fails.
RgbImage DecodeWithNetpbm(const std::string& converter, const std::string& path);
}  // namespace support
