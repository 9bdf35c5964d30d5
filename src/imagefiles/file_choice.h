// What loading and saving share about the file the user chose: taking the
// file requester's choice into the caller's buffer, and asking for a format
// when the extension names none.
#pragma once
#include <cstddef>

#include "imagefiles/picture_format.h"

// Copies filereq_selection into path, a buffer of size characters. A choice
// that does not fit is refused whole ("That file name is too long" shown):
// false, path untouched.
bool take_selection(char* path, size_t size);

// Asks question, a format filled with the name and the extension of path,
// with the answers " LBM " and " PCX ".
PictureFormat ask_picture_format(const char* question, const char* path);
