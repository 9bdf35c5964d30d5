/*
 * Writes a stitch grid as a line of text and finds it again in PNG, ILBM and PCX files.
 * read_grid_record loads the start of a file, and find_grid_record picks a search by the
 * signature; each search hands the text it finds to parse_grid_record. png_with_text puts its
 * chunk ahead of the pixel data, because the PNG search stops there.
 */
#include "imagefiles/grid_record.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "imagefiles/byte_order.h"

namespace {

// Enough for any file we write to reach its record: the PNG header, the
// ILBM header and colour map, the PCX header.
constexpr size_t kRecordReach = 1 << 16;
// The signature, then the IHDR chunk: 8 bytes of length and type, 13 of data and 4 of CRC, 33 in
// all.
constexpr size_t kPngSignature = 8, kPngIhdrEnd = 8 + 8 + 13 + 4;

// False when at is shorter than id. The cast lets a byte such as 0x89 match where char is signed.
bool starts(std::span<const uint8_t> at, std::string_view id) {
    return at.size() >= id.size() &&
           std::equal(id.begin(), id.end(), at.begin(), [](char c, uint8_t b) { return uint8_t(c) == b; });
}

std::optional<GridRecord> in_png(std::span<const uint8_t> f) {
    // The closing NUL is part of the match, so a longer keyword that merely begins the same way is
    // passed over.
    const std::string keyword = std::string(kGridKeyword) + '\0';
    for (size_t at = kPngSignature; at + 8 <= f.size();) {
        const size_t length = get_be32(f.data() + at);
        if (length > f.size() - at - 8) break;
        const std::span<const uint8_t> data = f.subspan(at + 8, length);
        if (starts(f.subspan(at + 4), "IDAT")) break;
        if (starts(f.subspan(at + 4), "tEXt") && starts(data, keyword))
            return parse_grid_record({reinterpret_cast<const char*>(data.data()) + keyword.size(), length - keyword.size()});
        // The 12 bytes around the data are length, type and CRC, 4 each.
        at += 12 + length;
    }
    return std::nullopt;
}

std::optional<GridRecord> in_ilbm(std::span<const uint8_t> f) {
    // Chunks begin after the 12 bytes of FORM, its size and the form type.
    for (size_t at = 12; at + 8 <= f.size();) {
        const size_t length = get_be32(f.data() + at + 4);
        if (starts(f.subspan(at), "BODY") || length > f.size() - at - 8) break;
        if (starts(f.subspan(at), kGridChunkId))
            return parse_grid_record({reinterpret_cast<const char*>(f.data()) + at + 8, length});
        // Chunks of odd length are followed by a pad byte: a length of 5 advances by 8 + 5 + 1 =
        // 14.
        at += 8 + length + (length & 1);
    }
    return std::nullopt;
}

std::optional<GridRecord> in_pcx(std::span<const uint8_t> f) {
    if (f.size() < kPcxGridEnd || !starts(f.subspan(kPcxGridAt), kGridChunkId)) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(f.data()) + kPcxGridAt + 4;
    // The text ends at a NUL or, when it fills its space, at kPcxGridEnd.
    return parse_grid_record({text, strnlen(text, kPcxGridEnd - kPcxGridAt - 4)});
}

}  // namespace

// Grid lines add one pixel to each side: 10 stitches of 8 pixels need a width of 81 with lines, 80
// without. The products are 64-bit so that large values from a file cannot overflow.
bool grid_fits(const GridRecord& g, int width, int height) {
    const int lines = g.grid_lines ? 1 : 0;
    return g.stitches_x >= 1 && g.stitches_y >= 1 && g.stitch_size_x >= 1 && g.stitch_size_y >= 1 &&
           int64_t{g.stitches_x} * g.stitch_size_x + lines == width &&
           int64_t{g.stitches_y} * g.stitch_size_y + lines == height;
}

std::string grid_record_text(const GridRecord& g) {
    char text[80];
    std::snprintf(text, sizeof text, "stitches %d %d size %d %d lines %d", g.stitches_x, g.stitches_y,
                  g.stitch_size_x, g.stitch_size_y, g.grid_lines ? 1 : 0);
    return text;
}

std::optional<GridRecord> parse_grid_record(std::string_view text) {
    const std::string whole(text);
    GridRecord g;
    int lines = 0, used = 0;
    // %n stores how many characters were read and does not count towards the 5 results. Comparing
    // it with the size refuses trailing text. Zero or negative numbers pass here; grid_fits
    // rejects them.
    if (std::sscanf(whole.c_str(), "stitches %d %d size %d %d lines %d%n", &g.stitches_x, &g.stitches_y,
                    &g.stitch_size_x, &g.stitch_size_y, &lines, &used) != 5 ||
        size_t(used) != whole.size() || (lines != 0 && lines != 1))
        return std::nullopt;
    g.grid_lines = lines == 1;
    return g;
}

std::optional<GridRecord> find_grid_record(std::span<const uint8_t> f) {
    if (starts(f, "\x89PNG\r\n\x1a\n")) return in_png(f);
    if (starts(f, "FORM") && f.size() >= 12 && (starts(f.subspan(8), "ILBM") || starts(f.subspan(8), "PBM ")))
        return in_ilbm(f);
    if (!f.empty() && f[0] == 10) return in_pcx(f);
    return std::nullopt;
}

std::optional<GridRecord> read_grid_record(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return std::nullopt;
    std::vector<uint8_t> start(kRecordReach);
    start.resize(std::fread(start.data(), 1, start.size(), file));
    std::fclose(file);
    return find_grid_record(start);
}

// Expects png to begin with its signature and IHDR, and inserts a tEXt chunk right after them.
std::vector<uint8_t> png_with_text(std::span<const uint8_t> png, std::string_view keyword, std::string_view text) {
    std::vector<uint8_t> chunk(8);
    put_be32(chunk.data(), uint32_t(keyword.size() + 1 + text.size()));
    std::memcpy(chunk.data() + 4, "tEXt", 4);
    chunk.insert(chunk.end(), keyword.begin(), keyword.end());
    chunk.push_back(0);
    chunk.insert(chunk.end(), text.begin(), text.end());
    // The CRC covers the type and the data but not the length field, hence the 4 bytes skipped.
    const uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
    chunk.resize(chunk.size() + 4);
    put_be32(chunk.data() + chunk.size() - 4, uint32_t(crc));
    std::vector<uint8_t> out(png.begin(), png.begin() + long(std::min(png.size(), kPngIhdrEnd)));
    out.insert(out.end(), chunk.begin(), chunk.end());
    if (png.size() > kPngIhdrEnd) out.insert(out.end(), png.begin() + long(kPngIhdrEnd), png.end());
    return out;
}
