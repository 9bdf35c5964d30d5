/*
 * Picks the display backend from METADISPLAY, where unset or empty means "sdl"; an unknown name
 * gives null and a message instead of a default.
 */
#include "display.h"

#include <cstdlib>

std::unique_ptr<Display> OpenDisplay(int width, int height, std::string& error) {
    const char* chosen = std::getenv("METADISPLAY");
    const std::string name = chosen && *chosen ? chosen : "sdl";
    if (name == "headless") return OpenHeadlessDisplay(width, height, error);
    if (name == "sdl") return OpenSdlDisplay(width, height, error);
    error = "unknown display METADISPLAY=" + name + " (use sdl, or METADISPLAY=headless)";
    return nullptr;
}
