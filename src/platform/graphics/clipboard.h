// The desktop's clipboard, as text the program's fonts can show.
#pragma once
#include <string>

// The clipboard's text with everything but printable ASCII left out (lines
// run together); empty without a display or a text on the clipboard.
std::string ClipboardText();
