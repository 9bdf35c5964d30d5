// The import picture in its own colours, kept beside the display picture
// when the display could not show them (a true-colour picture, or one of
// more colours than the display has), so that the colours of a chart can be
// chosen from what the picture really shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

struct FullColorPicture {
    int width = 0, height = 0;
    // Rows top to bottom. Never changed in place (a new picture is a new
    // vector), so copies share them: an undo step's "before" of a command
    // that left them alone costs nothing.
    std::shared_ptr<const std::vector<Rgb>> pixels;

    FullColorPicture() = default;
    FullColorPicture(int w, int h, std::vector<Rgb> colors)
        : width(w), height(h), pixels(std::make_shared<const std::vector<Rgb>>(std::move(colors))) {}

    bool empty() const { return !pixels || pixels->empty(); }
    size_t size() const { return pixels ? pixels->size() : 0; }
    const Rgb& at(int x, int y) const {
        return (*pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// The import's full colours; empty when the picture fits the display.
extern FullColorPicture import_full_colors;
// How many colours chosen by Best colours the import's display picture shows,
// in the first entries of load_palette (0: none): its stitches then take the
// colour nearest their mean colour instead of their block's most frequent index.
extern int import_best_colors;
