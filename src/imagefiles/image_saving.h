// Saving an application window's bitmap as a picture file: the file
// requester, the replace question, the format by extension (or a question)
// and the writer, through a temporary file so that a failed save never
// harms the file it was to replace.
#pragma once
#include <cstdint>

#include "imagefiles/picture_format.h"
#include "platform/graphics/kit_types.h"
#include "toolkit/file_requester.h"

struct GridRecord;
struct Window;

// Asks for a file name (path, a buffer of kFileNameSize characters, proposes
// it and receives the choice) and saves w with palette; every outcome has
// been shown when it returns.
void file_image(Window* w, const _palData* palette, char* path);
// The questions of file_image without the save: 1 when path holds a name
// chosen (and, for a file that exists, to be replaced), 0 when the save is
// not to be done (shown).
uint8_t choose_save_name(Window* w, char* path);
// The same questions for a file that is not a window's picture: the
// requester titled title, listing what filter lists, and the replace
// question offering "the " + what.
uint8_t choose_file_name(const char* title, const char* what, FileFilter filter, char* path);
// The save to a path already chosen, without questions (a format that
// cannot be saved asks for one). 0 saved, 1 failed ("Error! %s Save Failed" has been shown,
// with the reason under it).
uint8_t save_picture(Window* w, const _palData* palette, const char* path, PictureFormat format);
// Writes the current port, whose bitmap is bitmap, to path in format (one
// that is_savable) with palette's colours (256 entries), and a gridded
// source's grid when not null (CUT has no room for it); 0 written, 1 failed
// with the reason in msg when the file gave one.
uint8_t write_picture_file(_bitmap* bitmap, const _palData* palette, const char* path, PictureFormat format,
                           const GridRecord* grid = nullptr);
// 1 when a normal file (not a directory or special file) of that name exists.
uint8_t file_existence_check(const char* path);
