#include "core/chart_commands.h"

#include <algorithm>
#include <cstring>

#include "chart/chart_renderer.h"
#include "chart/output_dialog.h"
#include "chart/symbol_selection.h"
#include "editing/color_mixing.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/metastuf.h"

// A chart touched up by hand is not drawn over without asking.
void generate_output_command() {
    if (!may_discard(kOutputWindow, Unsaved::kEdited)) return;
    if (set_outconfig() == 0 && do_process() == 0) note_made(kOutputWindow);
}

void choose_symbols_command() { select_symbols(0); }

void change_colors_command() {
    // The chart's entries from the first kept colour's on: on a 256-colour
    // display those of all 20 kept colours, not the 232 nobody draws with.
    const int16_t last = std::min(maxcolor, last_chart_index());
    _palData before[kOutputPaletteSize];
    std::memcpy(before, output_palette, sizeof before);
    write_palette(output_palette, 0, last);
    change_colors(kept_color_index(0), last);
    set_common_colors();
    read_palette(output_palette, 0, last);
    if (std::memcmp(before, output_palette, sizeof before) != 0) {
        note_edited(kSourceWindow);
        note_edited(kOutputWindow);
    }
    PenColor(15);
    restore_screen = 1;
}
