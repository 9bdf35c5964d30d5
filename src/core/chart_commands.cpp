#include "core/chart_commands.h"

#include <algorithm>

#include "chart/chart_renderer.h"
#include "chart/output_dialog.h"
#include "chart/symbol_selection.h"
#include "editing/color_mixing.h"
#include "model/shared_state.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/metastuf.h"

void generate_output_command() {
    if (set_outconfig() == 0) do_process();
}

void choose_symbols_command() { select_symbols(0); }

void change_colors_command() {
    // The chart's entries from the first kept colour's on: on a 256-colour
    // display those of all 20 kept colours, not the 232 nobody draws with.
    const int16_t last = std::min(maxcolor, last_chart_index());
    write_palette(output_palette, 0, last);
    change_colors(kept_color_index(0), last);
    set_common_colors();
    read_palette(output_palette, 0, last);
    PenColor(15);
    restore_screen = 1;
}
