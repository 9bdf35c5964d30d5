// The import picture in its own colours, kept beside the display picture
// when the display could not show them (a true-colour picture, or one of
// more colours than the display has), so that the colours of a chart can be
// chosen from what the picture really shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

struct FullColorPicture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // rows top to bottom

    bool empty() const { return pixels.empty(); }
    const Rgb& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The import's full colours; empty when the picture fits the display.
extern FullColorPicture import_full_colors;
// How many colours chosen by Best colours the import's display picture shows,
// in the first entries of load_palette (0: none): its stitches then take the
// colour nearest their mean colour instead of their block's most frequent index.
extern int import_best_colors;
