#include "startup/device_pages.h"

#include <algorithm>
#include <string>

#include "platform/dos/keyboard.h"
#include "platform/dos/text_screen.h"
#include "platform/graphics/grafix.h"
#include "startup/format.h"
#include "startup/text_page.h"

namespace {
constexpr const char* kTerminated = "\nMetaWINDOW terminated.\n";
constexpr int kLastColumn = dos::kTextColumns - 1;
constexpr int kListTop = 4;

void PrintAt(int col, int row, const std::string& text) {
    tx_xy(col, row);
    bprint(text.c_str());
}

// text from col on row, the cells it covers in attr.
void PrintIn(int16_t attr, int col, int row, const std::string& text) {
    // tx_attr blanks the cells, so it has to run before the text is written.
    tx_attr(attr, col, row, col + static_cast<int>(text.size()) - 1);
    PrintAt(col, row, text);
}

void FramePage() {
    tx_scroll(true, 0, 0, kLastColumn, dos::kTextRows - 1, 0);
    tframe(1, 1, 78, 23);
    th_bar(1, 3, 78);
}

void DrawConfirmPage(const char* program_path, int16_t display, int16_t pointer) {
    FramePage();
    ttitle(program_path, 0);
    ttitle("Confirm Graphic Devices", 2);
    ttitle(("-[ " + std::string(MetaVersion()) + " ]-").c_str(), 24);

    // An unknown code yields the end row, whose code is 0, so its warning text is shown instead of
    // a mode.
    const DeviceRow& screen = display_table[find_device(display_table, display)];
    if (screen.code == 0) {
        PrintAt(4, 5, screen.description);
    } else {
        PrintAt(4, 5, "Display Device / Mode:");
        PrintIn(tx_title_val, 27, 5,
                screen.colors == 0
                    ? Format("%s, %dx%d monochrome", screen.description, screen.resX, screen.resY)
                    : Format("%s, %dx%d %d color", screen.description, screen.resX, screen.resY,
                             screen.colors));
    }
    PrintAt(4, 7, "Input Device or Mouse:");
    PrintIn(tx_title_val, 27, 7, input_table[find_device(input_table, pointer)].description);

    const struct {
        int row;
        const char* key;
        const char* text;
    } choices[] = {
        {10, "[D]", "     -> choose an alternate Display."},
        {12, "[I]", "     -> choose an alternate Input device or mouse."},
        {14, "[Esc]", "   -> Escape to DOS."},
        {16, "[other]", " -> accept defaults"},
    };
    for (const auto& choice : choices) {
        // The cursor stays behind the key, and the blanks in text make up for its length: 3 + 5, 5
        // + 3 and 7 + 1 put the arrows in column 12.
        PrintIn(tx_title_val, 4, choice.row, choice.key);
        bprint(choice.text);
    }
    PrintAt(4, 19, "Choice ?   [ ]");
    // Column 16 is the blank between the brackets: 4 plus the 12 characters before it.
    tx_xy(16, 19);
}

struct ListLayout {
    int col;
    std::string heading;
    int visible;
};

std::string ListRow(const DeviceRow& row) {
    if (row.colors < 0) return Format(" -%-4s   %-40s", row.name, row.description);
    if (row.colors == 0)
        return Format(" -%-4s     %-30s   %4d x %4d    monochrome", row.name, row.description, row.resX,
                      row.resY);
    return Format(" -%-4s     %-30s   %4d x %4d    %-10d", row.name, row.description, row.resX, row.resY,
                  row.colors);
}

void DrawList(const DeviceRow* table, int count, const ListLayout& layout, int top, int choice) {
    // The highlight covers the heading and one more column, inside the frame.
    const int lastCol = std::min(layout.col + static_cast<int>(layout.heading.size()), 77);
    // Rows past the end of the table are blanked but get no text; this happens when the list opens
    // near its end.
    for (int line = 0; line < layout.visible; ++line) {
        const int index = top + line;
        const int row = kListTop + line;
        tx_attr(index == choice ? tx_hilite_val : tx_attr_val, layout.col, row, lastCol);
        if (index < count) PrintAt(layout.col, row, ListRow(table[index]));
    }
    tx_xy(layout.col, kListTop + choice - top);
}
}  // namespace

int16_t select_device(const DeviceRow* table, int16_t current) {
    // Pointing-device rows carry -1 in colors, so the first row tells which table this is.
    const bool displays = table[0].colors >= 0;
    const int count = device_count(table);
    ListLayout layout;
    layout.col = displays ? 5 : 10;
    layout.heading = displays ? Format("%-10s   %-30s    %-12s  %-12s", "Cmd Line", "Graphics Device",
                                       "Resolution", "Colors")
                              : Format("%-5s   %-40s", "Cmd Line", "Pointing Device");
    // With 25 text rows this gives at most 19 lines, rows 4 to 22, just above the frame's bottom
    // edge in row 23.
    layout.visible = std::min(GrQLines - 6, count);

    FramePage();
    ttitle(displays ? "Select Display Device/Mode" : "Select Input Device", 0);
    PrintIn(tx_title_val, 9, 24, "Cursor keys [\x18\x19\x1B\x1A] -> move, [\x11\xD9] -> select, [Esc] -> Abort");
    PrintAt(layout.col, kListTop - 2, layout.heading);

    int choice = find_device(table, current);
    int top = 0;
    if (choice >= count)
        choice = 0;
    else if (choice > layout.visible / 2)
        top = choice - layout.visible / 2;

    for (;;) {
        // Moves top no further than needed to keep choice in view: with 19 lines and top 0, choice
        // 19 makes top 1.
        if (choice < top) top = choice;
        if (choice >= top + layout.visible) top = choice - layout.visible + 1;
        DrawList(table, count, layout, top, choice);
        const int32_t key = dos::ReadKey(-1);
        if (key < 0 || key == dos::kKeyEsc) t_quit(9, kTerminated);
        switch (key) {
        case dos::kKeyUp:
        case dos::kKeyLeft: choice = std::max(choice - 1, 0); break;
        case dos::kKeyDown:
        case dos::kKeyRight: choice = std::min(choice + 1, count - 1); break;
        case dos::kKeyPgUp: choice = std::max(choice - layout.visible, 0); break;
        case dos::kKeyPgDn: choice = std::min(choice + layout.visible, count - 1); break;
        case dos::kKeyHome: choice = 0; break;
        case dos::kKeyEnd: choice = count - 1; break;
        default:
            // The character is in the low byte; the higher bits are ignored.
            if ((key & 0xFF) == '\r') return table[choice].code;
            tx_chout('\a');
            break;
        }
    }
}

void confirm_devices(const char* program_path, int16_t& display, int16_t& pointer) {
    tx_set_attributes();
    for (bool decided = false; !decided;) {
        DrawConfirmPage(program_path, display, pointer);
        decided = true;  // a key other than D or I, or the time running out
        // The wait starts afresh whenever the page is redrawn, so time spent in a list does not
        // count. 180 ticks are about 10 seconds, and the unsigned difference stays right when the
        // tick count wraps.
        for (const uint32_t start = time55(); time55() - start < kConfirmTicks;) {
            const int32_t key = dos::ReadKey(55);
            if (key < 0) continue;
            const char ch = static_cast<char>(key & 0xFF);
            if (key == dos::kKeyEsc) t_quit(9, kTerminated);
            if (ch == 'd' || ch == 'D') {
                display = select_device(display_table, display);
                decided = false;
            } else if (ch == 'i' || ch == 'I') {
                pointer = select_device(input_table, pointer);
                decided = false;
            }
            break;
        }
    }
    ClearTx();
    tx_xy(0, 0);
}
