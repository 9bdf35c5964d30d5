// A small picture made by netpbm (not by our writers) for the road tests:
// seven colours in 10 x 10 blocks, 4 across and 2 down,
//   A A B C
//   D E F G
// with pixels of B strewn into C, D, E and G (10, 20, 5 and 40 of them), so
// that the colours rank A 200, B 175, F 100, E 95, C 90, D 80, G 60, every
// block keeps its own colour as its most frequent, and G, nearly A, is the
// colour that six kept colours leave out.
#pragma once
#include <array>
#include <string>

#include "support/png_reader.h"

namespace support {

class TempDir;

namespace blocks {
using Colour = std::array<int, 3>;
constexpr Colour A{200, 40, 40}, B{40, 40, 200}, C{40, 200, 40}, D{240, 240, 240}, E{20, 20, 20},
    F{232, 232, 32}, G{204, 44, 44};
constexpr int kWidth = 40, kHeight = 20;
// As a screenshot's or a decoded file's pixel.
inline support::Rgb rgb(const Colour& c) {
    return {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2])};
}
}  // namespace blocks

// Writes the picture as dir/name (a 4-plane PCX by ppmtopcx); returns its path.
std::string make_blocks_pcx(const TempDir& dir, const std::string& name = "blocks.pcx");
// Writes dir/blocks.pcx and, by tessivar-chart, its gridded source of 4 x 2
// stitches of 10 x 10 as dir/source.pcx (kept colours by rank A B F E C D;
// G's stitch became A); false when the tool failed.
bool make_blocks_source(const TempDir& dir);

}  // namespace support
