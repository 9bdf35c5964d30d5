/*
 * Saves the gridded source as an indexed picture. The palette is built from the kept colours
 * first, then read_stitch_row supplies the pixels of each row and kept_color_at turns them into
 * palette indices, which png_write_indices writes out. A missing source or a failed write is shown
 * to the user and returned as 1.
 */
#include "chart/stitch_png.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "chart/stitch_colors.h"
#include "gridding/kept_threads.h"
#include "imagefiles/png_write.h"
#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "toolkit/message.h"

bool is_stitch_png_path(const char* path) {
    constexpr const char* kEnding = ".stitches.png";
    const size_t n = std::strlen(path), e = std::strlen(kEnding);
    // The length test comes first: it keeps path + n - e inside the string and turns down a name
    // that is nothing but the ending.
    return n > e && strcasecmp(path + n - e, kEnding) == 0;
}

uint8_t save_stitch_png(const char* path) {
    const Window& source = windowarray[kSourceWindow];
    if (!(source.flags & WIN_OPEN) || !source.port || reduced.stitches_x < 1 || reduced.stitches_y < 1) {
        show_err("There is no Gridded (Source) Brush to save as stitches");
        return 1;
    }
    // Bare cloth takes the index after the last kept colour: with 12 kept colours, 0 to 11 are
    // theirs and 12 is cloth.
    const int kept = colormap.count, cloth = kept;
    std::vector<_palData> palette(size_t(kept) + 1);
    for (int k = 0; k < kept; ++k) {
        const KeptRgb c = kept_rgb(k);
        // Palette parts are 16 bits wide, so the 8-bit value goes in the high byte: 0x80 becomes
        // 0x8000.
        palette[size_t(k)] = {uint16_t(c.red << 8), uint16_t(c.green << 8), uint16_t(c.blue << 8)};
    }
    palette[size_t(cloth)] = {0xFF00, 0xFF00, 0xFF00};

    // Each stitch read where the chart reads it, the source's own size (no repeats).
    std::vector<uint8_t> indices;
    indices.reserve(size_t(reduced.stitches_x) * size_t(reduced.stitches_y));
    std::vector<int32_t> row(size_t(reduced.stitches_x));
    for (int r = 0; r < reduced.stitches_y; ++r) {
        read_stitch_row(r, row);
        for (const int32_t pixel : row) {
            const int k = kept_color_at(pixel);
            indices.push_back(uint8_t(k >= 0 && k < kept ? k : cloth));
        }
    }
    if (png_write_indices(path, reduced.stitches_x, reduced.stitches_y, indices, palette.data(), kept + 1) == 0)
        return 0;
    std::snprintf(msg, kMsgSize, "Error! %s Save Failed", path);
    show_err(msg);
    return 1;
}
