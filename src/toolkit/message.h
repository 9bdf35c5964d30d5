// Message panels (errors, notes, the panels of questions), the memory
// shortage message, their text-screen fallbacks, and Text line lists.
#pragma once
#include <cstdint>

struct Window;

// The buffer in which messages are formatted; readers leave their error text
// here for the caller to show.
constexpr int kMsgSize = 133;
extern char msg[kMsgSize];

constexpr uint16_t TEXT_MARKED = 0x1;

// One line of text.
struct Text {
    Text* next;       // null ends the list
    char* string;     // the line's own copy
    int16_t width;    // length in characters when made; divide_text raises the
                      // first record's to the widest line's width in pixels
    int16_t x, y;     // where the line is drawn
    int16_t pen;      // text colour
    int16_t back;     // background colour
    uint16_t flags;   // TEXT_MARKED
};

// Set by the command-line tools, which have nobody to click: show_err (and
// so mem_err) writes its text as a line on standard error and returns.
extern bool messages_on_stderr;

// Error panel on red; returns when the user has clicked a mouse button (or,
// on the text screen, pressed the spacebar).
void show_err(const char* text);
// The same on cyan, for news that is not an error (where a print went).
void show_note(const char* text);
// "No memory for " + what + ".  Close a window, if possible."
void mem_err(const char* what);
// Progress note on cyan that stays up; a null text removes the panel.
void show_message(Window** panel, const char* text);
// Opens (or reuses) a centred borderless panel on colour and draws the text
// word-wrapped within max_w pixels (0: the screen's width less 11), with up
// to margin pixels of ground more on each side of it as the screen allows.
// 0 shown, 1 not shown.
uint8_t set_message_panel(Window** panel, int16_t colour, const char* text,
                          int16_t min_w, int16_t max_w, int16_t extra_h, int16_t margin = 0);
// Closes the panel, puts back the screen under it and the saved colours.
void remove_message(Window** panel);

// A line of the first len characters; pen -1 means 15, back -1 means 0.
Text* makeText(const char* chars, int16_t len, int16_t pen, int16_t back);
// Appends item at the end of list; nothing when either is null.
void addtoTextlist(Text* item, Text* list);
void freeText(Text* item);
void freeTextlist(Text* list);
// Breaks text into lines of at most width pixels at white space and line
// feeds; stores the number of lines taken in *lines.
Text* divide_text(const char* text, int16_t width, int16_t* lines);
// Draws every line at its (x, y) in its own colours.
void print_Text_list(Text* list);

// The next key typed on the terminal, or -1 when there is no terminal (or
// its input ended): text-screen fallbacks never wait without one.
int text_screen_key();

// For a text-screen fallback: while it lives the text screen shows instead
// of the graphics; at its end the graphics come back and the events that
// came meanwhile are dropped.
class TextScreenVisit {
public:
    TextScreenVisit();
    ~TextScreenVisit();
    TextScreenVisit(const TextScreenVisit&) = delete;
    TextScreenVisit& operator=(const TextScreenVisit&) = delete;

private:
    bool graphics_;
};
