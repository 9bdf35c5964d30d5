/*
 * Maps each column to a stripe and the stripe to a colour, writes the result as a binary PPM, then
 * has ppmtopcx turn that into the PCX.
 */
#include "support/stripes_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace support {

namespace stripes {

Rgb stripe_colour(int i) {
    // Stripes 20 to 23 reuse colours 0 to 3 with one bit of red flipped: stripe 20 is {44, 30, 60}
    // beside stripe 0's {40, 30, 60}.
    if (i >= kStripes) {
        const Rgb c = stripe_colour(i - kStripes);
        return {uint8_t(c.r ^ 4), c.g, c.b};
    }
    return {uint8_t(40 + i % 5 * 50), uint8_t(30 + i / 5 * 60), uint8_t(i % 2 ? 200 : 60)};
}

int stripe_width(int i) { return i < kStripes ? 21 - i : 1; }

int stripe_at(int x) {
    int i = 0;
    // Columns 0 to 20 are stripe 0, so x = 21 leaves 0 and gives stripe 1.
    for (; x >= stripe_width(i); ++i) x -= stripe_width(i);
    return i;
}

}  // namespace stripes

std::string make_stripes_pcx(const TempDir& dir, const std::string& name) {
    using namespace stripes;
    std::string ppm = "P6\n" + std::to_string(kStripesWidth) + " " + std::to_string(kStripesHeight) + "\n255\n";
    for (int y = 0; y < kStripesHeight; ++y)
        for (int x = 0; x < kStripesWidth; ++x) {
            const Rgb c = stripe_colour(stripe_at(x));
            ppm += {char(c.r), char(c.g), char(c.b)};
        }
    const std::string ppm_path = dir.write(name + ".ppm", ppm);
    const std::string pcx = dir.file(name);
    EXPECT_EQ(std::system(("ppmtopcx '" + ppm_path + "' > '" + pcx + "' 2>/dev/null").c_str()), 0);
    return pcx;
}

}  // namespace support
