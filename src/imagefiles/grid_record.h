// The grid of a gridded source, carried in the files we save it as, so that
// it comes back as it was: a PNG text chunk, an ILBM chunk of our own and the
// filler at the end of a PCX header, all of which other readers pass over.
// A CUT file has no room for it; its grid is deduced from the pixels.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct GridRecord {
    int stitches_x = 0, stitches_y = 0;
    int stitch_size_x = 0, stitch_size_y = 0;
    bool grid_lines = false;
};

// The ILBM chunk's identifier, also the mark before the text in a PCX
// header's filler; the keyword of the PNG text chunk.
inline constexpr char kGridChunkId[] = "TVGR";
inline constexpr char kGridKeyword[] = "Tessivar grid";
// Where the mark and the text go in a PCX header: the filler after byte 70.
constexpr size_t kPcxGridAt = 70, kPcxGridEnd = 128;

// Whether the grid's stitches (and closing line) cover a picture of width x
// height exactly: only then does a file's record describe its picture.
bool grid_fits(const GridRecord& grid, int width, int height);

// "stitches 101 70 size 3 3 lines 0", and back (none for any other text).
std::string grid_record_text(const GridRecord& grid);
std::optional<GridRecord> parse_grid_record(std::string_view text);

// The record a PNG, ILBM or PCX file carries, from its first bytes (those up
// to its pixels suffice); none when it carries none.
std::optional<GridRecord> find_grid_record(std::span<const uint8_t> file);
// The same from the file at path.
std::optional<GridRecord> read_grid_record(const char* path);

// The PNG file with a text chunk of keyword and text after its header chunk.
std::vector<uint8_t> png_with_text(std::span<const uint8_t> png, std::string_view keyword, std::string_view text);
