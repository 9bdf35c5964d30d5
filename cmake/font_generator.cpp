// Build-time generator of the kit's built-in font tables from gzip-compressed
// PC Screen Font files. Usage:
//   font_generator OUTPUT.h NAME=HEIGHT:FILE[@FIRST-LAST][,FILE...] ...
// Each table holds 256 glyphs of 8 x HEIGHT pixels for the code page 437
// characters; a character missing from the first file (or blank in it) is
// taken from the next. A file with a range serves those characters only.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics/psf_font.h"

namespace {

std::vector<uint8_t> ReadGzip(const std::string& path) {
    std::vector<uint8_t> bytes;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t chunk[65536];
    int n;
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = n < 0;
    gzclose(file);
    if (failed) bytes.clear();
    return bytes;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "font_generator: %s\n", why.c_str());
    std::exit(1);
}

std::string Table(const std::string& argument) {
    const auto eq = argument.find('='), colon = argument.find(':');
    if (eq == std::string::npos || colon == std::string::npos || colon < eq) Fail("bad argument " + argument);
    const std::string name = argument.substr(0, eq);
    const int height = std::atoi(argument.substr(eq + 1, colon - eq - 1).c_str());
    std::vector<uint8_t> glyphs(256 * height, 0);
    std::vector<bool> done(256, false), found(256, false);
    std::stringstream files(argument.substr(colon + 1));
    std::string item;
    while (std::getline(files, item, ',')) {
        const auto at = item.find('@');
        const std::string path = item.substr(0, at);
        int first = 0, last = 255;
        if (at != std::string::npos && std::sscanf(item.c_str() + at + 1, "%d-%d", &first, &last) != 2)
            Fail("bad range in " + item);
        const std::vector<uint8_t> bytes = ReadGzip(path);
        kit::PsfFont font;
        if (!kit::ParsePsf(bytes.data(), bytes.size(), font)) Fail("cannot read font " + path);
        if (font.width != 8 || font.height != height) Fail(path + " is not an 8 x " + std::to_string(height) + " font");
        // Some fonts map characters they lack to a blank glyph: take ink
        // from a later file then (the space and its likes are blank in all).
        for (int ch = std::max(first, 0); ch <= std::min(last, 255); ++ch) {
            if (done[ch] || !font.present[ch]) continue;
            const uint8_t* glyph = &font.glyphs[ch * height];
            std::copy_n(glyph, height, &glyphs[ch * height]);
            found[ch] = true;
            done[ch] = std::any_of(glyph, glyph + height, [](uint8_t row) { return row != 0; });
        }
    }
    std::string missing;
    for (int ch = 0; ch < 256; ++ch)
        if (!found[ch]) missing += " " + std::to_string(ch);
    if (!missing.empty()) std::fprintf(stderr, "font_generator: %s: left blank:%s\n", name.c_str(), missing.c_str());

    std::ostringstream out;
    out << "inline constexpr uint8_t " << name << "[256 * " << height << "] = {";
    for (size_t i = 0; i < glyphs.size(); ++i) out << (i % 16 ? " " : "\n    ") << int{glyphs[i]} << ",";
    out << "\n};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) Fail("usage: font_generator OUTPUT.h NAME=HEIGHT:FILE[,FILE...] ...");
    std::string body =
        "// Generated at build time from the VGA console fonts of Debian's\n"
        "// console-setup-linux, which are public domain (its copyright file says so).\n"
        "#pragma once\n#include <cstdint>\n\nnamespace kit::builtin {\n";
    for (int i = 2; i < argc; ++i) body += Table(argv[i]);
    body += "}  // namespace kit::builtin\n";
    std::ofstream(argv[1]) << body;
    return 0;
}
