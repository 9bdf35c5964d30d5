#include "model/unsaved_work.h"

#include <cstdio>

#include "toolkit/two_answer.h"

Unsaved unsaved_work[kWindowCount] = {};

namespace {

void note(int window, Unsaved how) {
    if (window >= 0 && window < kWindowCount) unsaved_work[window] = how;
}

}  // namespace

void note_made(int window) { note(window, Unsaved::kMade); }
void note_edited(int window) { note(window, Unsaved::kEdited); }
void note_saved(int window) { note(window, Unsaved::kNone); }

void forget_closed_windows() {
    for (int window = 0; window < kWindowCount; ++window)
        if (!(windowarray[window].flags & WIN_OPEN)) unsaved_work[window] = Unsaved::kNone;
}

int window_number(const Window* w) {
    for (int window = 0; window < kWindowCount; ++window)
        if (w == &windowarray[window]) return window;
    return -1;
}

bool may_discard(int window, Unsaved least) {
    forget_closed_windows();
    if (window < 0 || window >= kWindowCount || unsaved_work[window] < least) return true;
    char question[160];
    const char* title = windowarray[window].title;
    std::snprintf(question, sizeof question, "The %s window has changes that were not saved.  Discard them?",
                  title ? title : "");
    return two_answer_query(question, "No, keep them", "Yes, discard") == 1;
}

bool may_discard_all(Unsaved least) {
    for (int window = 0; window < kWindowCount; ++window)
        if (!may_discard(window, least)) return false;
    return true;
}
