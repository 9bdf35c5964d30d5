/*
 * Defines the linked menu tables and turns a chosen menu entry into a call. The main loop puts a
 * hot key's or menu's choice in menunum, and do_command looks that number up in one table and runs
 * the function beside it. Menu positions, command numbers and the item numbers the main loop
 * enables all describe the same order, so they have to change together. Two helpers size the
 * magnifier's square and translate the redo key.
 */
#include "core/commands.h"
#include <algorithm>
#include "core/chart_commands.h"
#include "core/export_commands.h"
#include "core/picture_commands.h"
#include "core/print_commands.h"
#include "core/startup.h"
#include "editing/magnifier.h"
#include "editing/touchup.h"
#include "editing/undo_steps.h"
#include "model/dimensions.h"
#include "model/shared_state.h"
#include "toolkit/metastuf.h"

namespace {

// Each item points to the next by index and the last to null, so an item inserted midway shifts
// the links after it, the command numbers below and the positions update_menu_items passes. The
// flags here are only the starting state: that function sets most of them again before each wait
// for an event. Hot keys differ by case, as 'c' and 'C' do.
MenuItem project_items[] = {
    {&project_items[1], "Load Gridded Source  ", 'l', "", 0, 0, {}, 0},
    {&project_items[2], "Load Ungridded Import", 'L', "", 0, 0, {}, 0},
    {&project_items[3], "Save Output Brush ", 's', "", 0, 0, {}, ITEM_DISABLED},
    {&project_items[4], "Save Gridded Source ", 'S', "", 0, 0, {}, ITEM_DISABLED},
    {&project_items[5], "Export PDF Pattern...", 'e', "", 0, 0, {}, ITEM_DISABLED},
    {&project_items[6], "Export OXS...", 'x', "", 0, 0, {}, ITEM_DISABLED},
    {&project_items[7], "Source Grid Size", 'G', "", 0, 0, {}, ITEM_DISABLED},
    {&project_items[8], "Choose Symbols ", 'c', "", 0, 0, {}, 0},
    {&project_items[9], "Touch Up Palette ", 'p', "", 0, 0, {}, 0},
    {&project_items[10], "Magnify ", 'm', "", 0, 0, {}, 0},
    {&project_items[11], "Change Colors ", 'C', "", 0, 0, {}, 0},
    {&project_items[12], "About         ", 'a', "", 0, 0, {}, 0},
    {nullptr, "Quit        ", 'q', "", 0, 0, {}, 0},
};

MenuItem process_items[] = {
    {&process_items[1], "Generate Output ", 'g', "", 0, 0, {}, ITEM_DISABLED},
    {nullptr, "Process Import ", 'i', "", 0, 0, {}, ITEM_DISABLED},
};

MenuItem print_items[] = {
    {&print_items[1], "Ungridded (Import)", 'I', "", 0, 0, {}, ITEM_DISABLED},
    {&print_items[2], "Gridded (Source) Brush", 'b', "", 0, 0, {}, ITEM_DISABLED},
    {&print_items[3], "Output Brush", 'o', "", 0, 0, {}, ITEM_DISABLED},
    {&print_items[4], "Pattern", 'n', "", 0, 0, {}, ITEM_DISABLED},
    {&print_items[5], "Symbol Map ", 'M', "", 0, 0, {}, 0},
    {nullptr, "Change Printer", 'P', "", 0, 0, {}, 0},
};

// Ctrl with a letter yields the letter's place in the alphabet as its character code, so these
// match like any other hot key.
constexpr char kCtrlY = 25, kCtrlZ = 26;

MenuItem edit_items[] = {
    {&edit_items[1], "Undo  Ctrl+Z", kCtrlZ, "", 0, 0, {}, ITEM_DISABLED},
    {nullptr, "Redo  Ctrl+Y", kCtrlY, "", 0, 0, {}, ITEM_DISABLED},
};

// The chart's colours from the first kept colour's on, fixed greys included.
void open_palette_command() { open_touchup_palette(kept_color_index(0), last_chart_index()); }

// The old magnifier is closed before the size is worked out, so the square is measured on
// whichever window is active after that.
void magnify_command() {
    Window* magnifier = &windowarray[kMagnifyWindow];
    close_window(magnifier);
    box_it(magnify_box_size());
    magnify(kMagnifyFactor, magnifier);
}

struct Command {
    int16_t number;
    void (*run)();
};

// Items count from 1 and the low byte is hexadecimal: Magnify, the tenth item of the first menu,
// is 0x010A, not 0x0110.
constexpr Command kCommands[] = {
    {0x0101, load_gridded_source_command},   // Load Gridded Source
    {0x0102, load_ungridded_import_command}, // Load Ungridded Import
    {0x0103, save_output_command},           // Save Output Brush
    {0x0104, save_source_command},           // Save Gridded Source
    {0x0105, export_pdf_pattern_command},    // Export PDF Pattern...
    {0x0106, export_oxs_command},            // Export OXS...
    {0x0107, source_grid_size_command},      // Source Grid Size
    {0x0108, choose_symbols_command},        // Choose Symbols
    {0x0109, open_palette_command},          // Touch Up Palette
    {0x010A, magnify_command},               // Magnify
    {0x010B, change_colors_command},         // Change Colors
    {0x010C, show_about},                    // About
    {0x010D, quit_program},                  // Quit
    {0x0201, generate_output_command},       // Generate Output
    {0x0202, process_import_command},        // Process Import
    {0x0301, print_import_command},          // Print Ungridded (Import)
    {0x0302, print_source_command},          // Print Gridded (Source) Brush
    {0x0303, print_output_command},          // Print Output Brush
    {0x0304, print_pattern_command},         // Print Pattern
    {0x0305, print_symbol_map_command},      // Print Symbol Map
    {0x0306, change_printer_command},        // Change Printer
    {0x0401, undo_last_change},              // Undo
    {0x0402, redo_last_change},              // Redo
};

}  // namespace

// A menu's place here is the high byte of its command numbers, and Edit's must agree with
// kEditMenu. The 12, 1, 5 and 1 are the last index of each item array and grow with it.
Menu program_menus[kMenuCount] = {
    {&program_menus[1], project_items, "Project", {}, {}, nullptr, 0, 12, MENU_PULLDOWN},
    {&program_menus[2], process_items, "Process", {}, {}, nullptr, 0, 1, MENU_PULLDOWN},
    {&program_menus[3], print_items, "Print", {}, {}, nullptr, 0, 5, MENU_PULLDOWN},
    {nullptr, edit_items, "Edit", {}, {}, nullptr, 0, 1, MENU_PULLDOWN},
};

int16_t magnify_box_size() {
    constexpr int16_t kSmallest = 20;
    if (!ActiveWindow || !ActiveWindow->dims) return kSmallest;
    const Dimensions& d = *ActiveWindow->dims;
    // Five stitches of the active image fit in the square, as far as the screen allows.
    const int32_t stitches = 5 * int32_t{std::max(d.stitch_size_x, d.stitch_size_y)};
    // Stitches of 8 by 12 pixels give 60, and 2 by 2 gives 10, raised to 20. The screen limit is
    // applied last, so it wins over the minimum and bounds the value before it is narrowed to 16
    // bits.
    return static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(kSmallest, stitches), screenR.Ymax));
}

// Shift leaves the control character at 26, so only the state bits tell redo from undo; every
// other character passes through unchanged.
char edit_key(uint8_t ch, uint16_t state) {
    if (ch == kCtrlZ && (state & kShiftBits)) return kCtrlY;
    return static_cast<char>(ch);
}

uint8_t do_command() {
    for (const Command& command : kCommands) {
        if (command.number != menunum) continue;
        // Undo and redo move through the recorded steps themselves, so they run directly instead
        // of being wrapped as a new step.
        if (command.run == undo_last_change || command.run == redo_last_change)
            command.run();
        else
            run_as_one_step(command.run);
        return 0;
    }
    return 1;
}
