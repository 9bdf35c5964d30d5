// The one road from a picture file to a port of its size, for the editor's
// windows and the tools alike. An ILBM or PCX file's header comes first, for
// the picture's size and depth: a picture the display's bits can hold is read
// by its own reader with every colour of its colour map; one deeper than the
// display, and the pictures of the libraries' formats, are decoded whole and
// reduced to the colours asked for.
#pragma once
#include <cstdint>
#include <functional>

#include "imagefiles/picture_format.h"
#include "imagefiles/picture_reduction.h"
#include "model/full_colors.h"
#include "platform/graphics/kit_types.h"

// Gives a current port of width x height pixels for the picture, or null
// (with the reason in msg, or msg empty when it has been shown).
using NewPicturePort = std::function<_metaPort*(int width, int height)>;

// The format path's signature shows, whatever its name says (a picture a
// browser saved as .jpg may be a PNG or a WebP); named when the signature
// is none that is known or the file cannot be read.
PictureFormat picture_format_of_file(const char* path, PictureFormat named);

// Reads path as format (one that is_loadable), or as the format its
// signature shows when that is another, into the port new_port gives,
// with the current port of the display's pixel format. palette (256 entries)
// receives the picture's colours: an ILBM file's whole colour map, a PCX
// file's 256 (black past its header's 16 for fewer bits), or the reduced
// colours first and black after them up to colors. 0 done, else 1 with the
// reason in msg (empty when it has been shown). full_colors (when not null)
// receives a reduced picture's own colours, and is left alone for others.
// need: the grid known before loading, by which a picture of the libraries'
// formats may be decoded smaller; reduction (when given) receives the factor
// its sides were divided by (1: at its size).
uint8_t load_picture_file(const char* path, PictureFormat format, int colors, _palData* palette,
                          const NewPicturePort& new_port, FullColorPicture* full_colors = nullptr,
                          const PixelsNeeded& need = {}, int* reduction = nullptr);
