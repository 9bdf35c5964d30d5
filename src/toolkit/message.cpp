/*
 * Puts messages before the user: in a coloured panel, on the text screen when no panel can be
 * shown, or on standard error when messages_on_stderr is set. Errors and notes go through
 * show_clicked_panel, which has set_message_panel wrap the text, open the window and draw the
 * lines, then adds its prompt and waits for a click. The display colours under a panel are kept in
 * one shared array that remove_message writes back, so an open panel has to be closed through it.
 */
#include "toolkit/message.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/graphics/kit.h"
#include "toolkit/common_colors.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"
#include "toolkit/window.h"

char msg[kMsgSize];

namespace {
constexpr int kPanelColors = 16;
constexpr int16_t kNoteColor = 3;    // cyan
constexpr int16_t kErrorColor = 4;   // red
// White of the standard colours the panel puts up: "all bits" would be the
// top of a 256-colour palette, a picture's colour.
constexpr int16_t kTextPen = 15;
constexpr int kFrameStyle = 4;
constexpr uint32_t kPanelFlags =
    WIN_SAVE_UNDER | WIN_NO_TITLE | WIN_NO_CLOSE_BOX | WIN_FIXED | WIN_UNLISTED;

// Display colours 0-15 as they were before the last panel went up; shared by
// every panel.
_palData saved_colors[kPanelColors];

// Static storage: prompt is changed and printed in place and must not go to freeText, which would
// hand this array to tool_free.
char prompt_chars[] = "Press any mouse button to continue";
// Its pen follows the panel's colour (see show_clicked_panel).
Text prompt = {nullptr, prompt_chars, sizeof prompt_chars - 1, 0, 0, 0, kErrorColor, 0};

const char kSpacebarPrompt[] = "Press the spacebar to continue";

// Set while the shortage of a panel record is being reported, so that the
// report goes to the text screen instead of asking for another panel.
bool reporting_panel_shortage = false;

bool graphics_on() { return (metastatus & kMetaGraphics) != 0; }

bool is_white_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Takes at least one event, then more until the buttons differ from down: true waits until all are
// up, false until one is pressed.
void wait_while_buttons(bool down) {
    do {
        get_event_pt();
    } while (((evnt.eventState & kButtonsAll) != 0) == down);
}

// The text screen: the message, then the spacebar.
void text_screen_error(const char* text) {
    const TextScreenVisit visit;
    std::printf("\n\n\n%s", text);
    std::printf("\n\n%s", kSpacebarPrompt);
    // The prompt has no line feed and text_screen_key reads the descriptor directly, so unflushed
    // text could stay in the buffer while the key is awaited.
    std::fflush(stdout);
    for (int key = text_screen_key(); key >= 0 && key != ' '; key = text_screen_key()) {
    }
}
}  // namespace

TextScreenVisit::TextScreenVisit() : graphics_(graphics_on()) {
    if (graphics_) {
        SetDisplay(0);
        ClearText();
    }
}

TextScreenVisit::~TextScreenVisit() {
    if (graphics_) SetDisplay(0x100);
    if (metastatus & kMetaEvents) {
        // get_event_pt returns 0 once the queue is empty, which ends the loop.
        while (get_event_pt()) {
        }
    }
}

// Switches the terminal to unbuffered, unechoed input for one byte, then puts the saved settings
// back. The byte is held unsigned, so 0xFF comes back as 255 and cannot be taken for the -1 of a
// missing terminal, ended input or a failed read.
int text_screen_key() {
    if (!isatty(STDIN_FILENO)) return -1;
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return -1;
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char key = 0;
    ssize_t got;
    do {
        got = read(STDIN_FILENO, &key, 1);
    } while (got < 0 && errno == EINTR);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? key : -1;
}

Text* makeText(const char* chars, int16_t len, int16_t pen, int16_t back) {
    auto* item = static_cast<Text*>(tool_calloc(1, sizeof(Text)));
    if (!item) {
        mem_err("a Text header");
        return nullptr;
    }
    if (len < 0) len = 0;
    item->pen = pen == -1 ? 15 : pen;
    item->back = back == -1 ? 0 : back;
    item->width = len;
    // One byte more than len, all zero, so the copy below is terminated even when chars is null or
    // shorter than len.
    item->string = static_cast<char*>(tool_calloc(len + 1, 1));
    if (!item->string) {
        // Released before the report, since mem_err needs memory itself for its text.
        tool_free(item);
        mem_err("a Text string");
        return nullptr;
    }
    if (chars) std::memcpy(item->string, chars, strnlen(chars, len));
    return item;
}

void addtoTextlist(Text* item, Text* list) {
    if (!item || !list) return;
    while (list->next) list = list->next;
    list->next = item;
    // Only item joins; records chained behind it are cut off.
    item->next = nullptr;
}

void freeText(Text* item) {
    if (!item) return;
    tool_free(item->string);
    tool_free(item);
}

void freeTextlist(Text* list) {
    while (list) {
        Text* next = list->next;
        freeText(list);
        list = next;
    }
}

// Each pass measures from start, remembers the last white space and cuts there once the sum
// reaches width. With 8-pixel characters and width 30, "ab cd" measures 24 after the space and 32
// at c, so "ab" becomes a line with width 24, the space included, and "cd" follows with 16. A null
// or empty text gives a null list and 0 lines.
Text* divide_text(const char* text, int16_t width, int16_t* lines) {
    int16_t count = 0;
    Text* list = nullptr;
    const char* start = text;
    while (start && *start) {
        ++count;
        const char* brk = nullptr;
        int sum = 0, line_width = 0;
        for (const char* p = start;; ++p) {
            if (*p == '\0') {
                brk = p;
                line_width = sum;
                break;
            }
            sum += CharWidth(*p);
            if (is_white_space(*p)) {
                brk = p;
                line_width = sum;
            }
            // With no white space so far there is nowhere to cut, so a word wider than width runs
            // on to its end. A line feed has just become brk, being white space itself.
            if (*p == '\n' || (sum >= width && brk)) break;
        }
        Text* line = makeText(start, static_cast<int16_t>(brk - start), -1, -1);
        if (line) {
            if (list) addtoTextlist(line, list);
            else list = line;
            list->width = static_cast<int16_t>(std::max<int>(list->width, line_width));
        }
        start = *brk ? brk + 1 : brk;
    }
    if (lines) *lines = count;
    return list;
}

// Uses the current port's text alignment, so callers set TextAlign first; with (1, 1) x is the
// middle of the line.
void print_Text_list(Text* list) {
    _penState pen;
    GetPenState(&pen);
    for (; list; list = list->next) {
        PenColor(list->pen);
        BackColor(list->back);
        HideCursor();
        print_at(list->x, list->y, list->string);
        ShowCursor();
    }
    SetPenState(&pen);
}

uint8_t set_message_panel(Window** panel, int16_t colour, const char* text, int16_t min_w,
                          int16_t max_w, int16_t extra_h, int16_t margin) {
    if (!panel || !graphics_on() || !text || !*text) return 1;
    _metaPort* previous;
    change_port(theport, &previous);
    // Has to come before graphics_defaults, which writes the standard palette over these entries.
    read_palette(saved_colors, 0, kPanelColors - 1);
    graphics_defaults(nullptr);

    if (max_w == 0) max_w = static_cast<int16_t>(screenR.Xmax - 11);
    int16_t count = 0;
    Text* lines = divide_text(text, max_w, &count);
    // The margins narrow where the screen is too narrow for them.
    const int margined = std::min<int>((lines ? lines->width : 0) + 10 + 2 * margin, screenR.Xmax - 1);
    int16_t w = static_cast<int16_t>(std::max<int>(margined, min_w));

    if (!*panel) {
        auto* win = static_cast<Window*>(tool_calloc(1, sizeof(Window)));
        if (!win) {
            freeTextlist(lines);
            write_palette(saved_colors, 0, kPanelColors - 1);
            SetPort(previous);
            // mem_err leads back here through show_err. If the record fails again, the flag makes
            // the inner call return 1 without a report, and its caller turns to the text screen,
            // which ends the recursion.
            if (!reporting_panel_shortage) {
                reporting_panel_shortage = true;
                mem_err("a message Window");
                reporting_panel_shortage = false;
            }
            return 1;
        }
        int16_t h = static_cast<int16_t>((count + 1) * cY + extra_h);
        win->left = static_cast<int16_t>((screenR.Xmax - w) / 2);
        win->top = static_cast<int16_t>((screenR.Ymax - h) / 2);
        win->width = w;
        win->height = h;
        win->flags = kPanelFlags;
        // The saved-under area is painted in the port's background colour.
        BackColor(colour);
        if (open_window(win)) {
            BackColor(0);
            freeTextlist(lines);
            tool_free(win);
            write_palette(saved_colors, 0, kPanelColors - 1);
            SetPort(previous);
            return 1;
        }
        SetPort(theport);
        frame_rect(&win->frame, kFrameStyle);
        BackColor(0);
        *panel = win;
    }

    const _rect& frame = (*panel)->frame;
    int16_t y = static_cast<int16_t>(frame.Ymin + cY + 4);
    for (Text* line = lines; line; line = line->next, y = static_cast<int16_t>(y + cY)) {
        line->back = colour;
        line->pen = kTextPen;
        line->x = static_cast<int16_t>((frame.Xmin + frame.Xmax) / 2);
        line->y = y;
    }
    TextAlign(1, 1);
    print_Text_list(lines);
    TextAlign(0, 1);
    freeTextlist(lines);
    SetPort(previous);
    return 0;
}

void remove_message(Window** panel) {
    if (!panel || !*panel) return;
    close_window(*panel);
    tool_free(*panel);
    *panel = nullptr;
    write_palette(saved_colors, 0, kPanelColors - 1);
}

void show_message(Window** panel, const char* text) {
    if (text) set_message_panel(panel, kNoteColor, text, 0, 0, 0);
    else remove_message(panel);
}

bool messages_on_stderr = false;

namespace {

// A panel on colour that stays until the user clicks.
void show_clicked_panel(const char* text, int16_t colour) {
    if (!text) text = "";
    if (messages_on_stderr) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    if (graphics_on()) {
        _penState pen;
        GetPenState(&pen);
        Window* panel = nullptr;
        // A character's width of margin each side inside the frame, for
        // the prompt as for the message's lines.
        int16_t min_w = static_cast<int16_t>((prompt.width + 2) * cX + 12);
        // The two extra rows hold the prompt. With its 34 characters and cX 8, min_w is 36 * 8 +
        // 12 = 300. An empty text is refused with 1 and so ends up on the text screen.
        if (set_message_panel(&panel, colour, text, min_w, 0, static_cast<int16_t>(2 * cY), cX) == 0) {
            // A button still held from before the message has to come up first, or it would count
            // as the answer.
            wait_while_buttons(true);
            _metaPort* previous;
            change_port(theport, &previous);
            TextAlign(1, 1);
            prompt.x = static_cast<int16_t>(panel->box.Xmin + (panel->box.Xmax - panel->box.Xmin) / 2);
            prompt.y = static_cast<int16_t>(panel->box.Ymax - 4);
            prompt.back = colour;
            // Black on the cyan of a note, white on the red of an error: black
            // on that red would read at less than 3:1.
            prompt.pen = standard_ink_on(colour);
            print_Text_list(&prompt);
            TextAlign(0, 1);
            SetPort(previous);
            wait_while_buttons(false);
            wait_while_buttons(true);
            remove_message(&panel);
            SetPenState(&pen);
            return;
        }
    }
    text_screen_error(text);
}

}  // namespace

void show_err(const char* text) { show_clicked_panel(text, kErrorColor); }

void show_note(const char* text) { show_clicked_panel(text, kNoteColor); }

void mem_err(const char* what) {
    static const char kHead[] = "No memory for ";
    static const char kTail[] = ".  Close a window, if possible.";
    if (!what) what = "";
    // The tail's size includes the terminator: for "a Text header" this is 14 + 13 + 32 = 59
    // bytes.
    size_t size = sizeof kHead - 1 + std::strlen(what) + sizeof kTail;
    auto* text = static_cast<char*>(tool_malloc(size));
    if (!text) {
        // Not even the text could be allocated, so a fixed string is put out with no panel and no
        // wait.
        if (graphics_on()) print_at(10, 10, "Completely out of memory!");
        else std::puts("Completely out of memory!");
        return;
    }
    std::snprintf(text, size, "%s%s%s", kHead, what, kTail);
    show_err(text);
    tool_free(text);
}
