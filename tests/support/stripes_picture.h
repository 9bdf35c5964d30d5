// A picture made by netpbm (not by our writers) with more colours than can be
// kept: twenty stripes of well apart colours, 21 down to 2 pixels wide, then
// four one-pixel stripes a step of red away from the first four; 24 colours
// on 6 rows, the last four past the twenty that can be kept.
#pragma once
#include <string>

#include "support/png_reader.h"

namespace support {

class TempDir;

namespace stripes {
constexpr int kStripes = 20, kNearStripes = 4;
constexpr int kStripesWidth = 234, kStripesHeight = 6;
Rgb stripe_colour(int i);
int stripe_width(int i);
// The stripe of column x.
int stripe_at(int x);
}  // namespace stripes

// Writes the picture as dir/name (an 8-bit PCX by ppmtopcx); returns its path.
std::string make_stripes_pcx(const TempDir& dir, const std::string& name = "stripes.pcx");

}  // namespace support
