#include "core/chart_commands.h"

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
    write_palette(output_palette, 0, 15);
    change_colors(2, maxcolor);
    set_common_colors();
    read_palette(output_palette, 0, 15);
    PenColor(15);
    restore_screen = 1;
}
