// Loading a picture into an application window: the file requester, the
// format by extension (or a question), a port and bitmap of the picture's
// size, the reader, and the window opened on it.
#pragma once
#include <cstdint>

#include "imagefiles/picture_format.h"
#include "imagefiles/picture_reduction.h"
#include "platform/graphics/kit_types.h"

struct Window;

// The file requester's filter for picture files: 1 lists the entry.
uint8_t graphics_file_filter(const char* name, uint8_t attributes);
// Asks for a file (path, a buffer of kFileNameSize characters, proposes it
// and receives the choice) and loads it into w with its colours in palette
// (256 entries).
// 0 loaded and the window open, else 1 (the reason has been shown).
uint8_t load_image(Window* w, char* path, _palData* palette);
// Its first half: the file requester titled for w; false when no file was
// chosen (w closed, shown), else path holds the choice.
bool choose_load_name(Window* w, char* path);
// The load of a path already chosen, in format (one that cannot be loaded
// asks): closes every window, reads the picture into w and opens it. 0
// done, else 1 (shown).
// need and reduction as for load_picture_file: the tool, knowing the grid,
// may have a photo decoded smaller.
uint8_t load_picture(Window* w, const char* path, PictureFormat format, _palData* palette,
                     const PixelsNeeded& need = {}, int* reduction = nullptr);
// Into msg: path, loaded as a gridded source, has found colours (0: more
// than the display shows), more than a chart keeps.
void say_too_many_source_colors(const char* path, int found);
// Gives w its own port with a local bitmap of its bitmap size; 0 done.
uint8_t common_window_load_stuff(Window* w);
