/*
 * Filters the active display's clipboard byte by byte, so "a\nb" becomes "ab".
 */
#include "clipboard.h"

#include "screen.h"

std::string ClipboardText() {
    Display* display = kit::ActiveDisplay();
    if (!display) return {};
    std::string shown;
    for (const char c : display->clipboardText())
        if (c >= 0x20 && c <= 0x7E) shown += c;
    return shown;
}
