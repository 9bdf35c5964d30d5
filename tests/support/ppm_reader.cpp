/*
 * Parses binary PPM bytes and runs a netpbm converter whose standard output goes through the same
 * parser.
 */
#include "support/ppm_reader.h"

#include <cctype>
#include <string>

#include "support/run_program.h"

namespace support {

bool ParsePpm(std::string_view bytes, RgbImage& image) {
    size_t pos = 2;
    auto number = [&](int& value) {
        while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
        const size_t start = pos;
        while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) ++pos;
        if (pos == start) return false;
        value = std::stoi(std::string(bytes.substr(start, pos - start)));
        return true;
    };
    int maxval = 0;
    if (bytes.substr(0, 2) != "P6" || !number(image.width) || !number(image.height) || !number(maxval) ||
        maxval != 255 || pos >= bytes.size())
        return false;
    // Only one byte is skipped, because the first pixel byte may itself look like white space.
    const std::string_view pixels = bytes.substr(pos + 1);  // one blank ends the header
    image.pixels.assign(pixels.begin(), pixels.end());
    // Surplus bytes fail like missing ones: 2 x 1 pixels need exactly 6.
    return image.pixels.size() == size_t(image.width) * image.height * 3;
}

RgbImage DecodeWithNetpbm(const std::string& converter, const std::string& path) {
    RunOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", converter + " '" + path + "' 2>/dev/null"};
    RgbImage image;
    // A failed parse may have set the size already, so a fresh empty image is returned.
    if (!ParsePpm(RunProgram(options).out, image)) return {};
    return image;
}

}  // namespace support
