// The kit's text-screen service over the DOS layer's text screen.
#include "platform/graphics/grafix.h"

#include "platform/dos/text_screen.h"

void ClearText() {
    dos::ClearTextScreen();
    dos::ShowTextScreen();
}
