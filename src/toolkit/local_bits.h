// Ports of the toolkit and local bitmaps: off-screen bitmaps in main memory
// that report the screen's pixel format.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

// A new port made current with the kit's defaults, or null ("a new Port").
_metaPort* activate_new_port();
// Releases a port (null accepted); its bitmap is the caller's.
void free_port(_metaPort* port);
// Gives port a new off-screen bitmap of w x h, erased; 0 done, 1 failed.
uint8_t init_port_bitmap(_metaPort* port, int w, int h);

// A new local bitmap of w x h pixels, or null when memory runs out.
_bitmap* get_localbits(int w, int h);
// Frees a whole or partly built local bitmap and nulls the pointer; a null
// pointer or bitmap does nothing.
void free_localbits(_bitmap** bitmap);
