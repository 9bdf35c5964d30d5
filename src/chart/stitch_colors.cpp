#include "chart/stitch_colors.h"

#include <cstddef>

#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

std::vector<int> stitch_kept_colors() {
    const Window& source = windowarray[kSourceWindow];
    if (!(source.flags & WIN_OPEN) || !source.port || reduced.stitches_x < 1 || reduced.stitches_y < 1) return {};
    std::vector<int> kept;
    kept.reserve(static_cast<size_t>(reduced.stitches_x) * reduced.stitches_y);
    const int sx = reduced.stitch_size_x, sy = reduced.stitch_size_y;
    _metaPort* previous;
    change_port(source.port, &previous);
    for (int row = 0; row < reduced.stitches_y; ++row)
        for (int col = 0; col < reduced.stitches_x; ++col)
            kept.push_back(kept_color_at(GetPixel(static_cast<int16_t>(col * sx + sx / 2),
                                                  static_cast<int16_t>(row * sy + sy / 2))));
    SetPort(previous);
    return kept;
}
