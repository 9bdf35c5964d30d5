/*
 * Puts a question and returns the index of the answer taken. In graphics mode two_answer_query
 * opens a panel, chains two buttons and lets wait_for_answer loop until the global gadget_selected
 * holds 0 or 1. Without graphics, or when the panel fails, ask_on_text_screen reads a key instead.
 */
#include "toolkit/two_answer.h"

#include <cstdio>

#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

constexpr uint8_t kPanelBlue = 1;
constexpr uint8_t kScanEsc = 1;
constexpr int kEscChar = 27;

// Shared by all calls and refilled for each question; the position in this array is the value
// returned.
Gadget answers[2];

void set_answer(Gadget* g, const char* answer, Gadget* next)
{
    text_button(g, answer, 0, next);
    g->pen = 15;
    g->back = 0;
}

bool is_escape(const _event& e) { return e.eventScan == kScanEsc && e.eventChar == kEscChar; }

// A click on an answer, or Esc for the first, the cautious one; sets
// gadget_selected.
void wait_for_answer()
{
    do {
        get_event_pt();
        if (is_escape(evnt)) {
            gadget_selected = 0;
            return;
        }
        get_selection(answers);
    } while (gadget_selected == -1);
}

uint8_t ask_on_text_screen(const char* question, const char* answer0, const char* answer1)
{
    const TextScreenVisit visit;
    std::printf("\n\n%s", question);
    // The prompts go to stderr, so the buffered question must be flushed to appear before them.
    std::fflush(stdout);
    int key;
    do {
        std::fprintf(stderr, "Press 0 (zero) to answer %s", answer0);
        std::fprintf(stderr, "Press 1 (one) to answer %s\n", answer1);
        key = text_screen_key();
    } while (key != '0' && key != '1' && key != kEscChar && key >= 0);
    // Esc, or no terminal where anybody could answer: the first answer is
    // the cautious one.
    return key == '1' ? 1 : 0;
}

}  // namespace

uint8_t two_answer_query(const char* question, const char* answer0, const char* answer1)
{
    Window* panel = nullptr;
    if (metastatus & kMetaGraphics) {
        // The side margins of 10 used below take 20 of the 28 pixels, leaving about 8 between the
        // answers.
        const int min_width = StringWidth(answer0) + StringWidth(answer1) + 28;
        if (set_message_panel(&panel, kPanelBlue, question, min_width, 0, cY + 10) == 0) {
            _metaPort* previous;
            change_port(theport, &previous);
            set_answer(&answers[0], answer0, &answers[1]);
            set_answer(&answers[1], answer1, nullptr);
            const _rect& frame = panel->frame;
            set_gadget(&answers[0], frame.Xmin + 10, frame.Ymax - 6);
            set_gadget(&answers[1], frame.Xmax - StringWidth(answer1) - 10, frame.Ymax - 6);
            if (!CursorVisible())
                ShowCursor();
            wait_for_answer();
            remove_message(&panel);
            SetPort(previous);
            // Read after the panel is gone, so remove_message must leave gadget_selected alone.
            return static_cast<uint8_t>(gadget_selected);
        }
    }
    return ask_on_text_screen(question, answer0, answer1);
}
