// Pictures of the formats the libraries decode, and PCX and ILBM pictures
// deeper than the display, from their files to the current port: the file
// read whole, its signature confirmed, the picture decoded and reduced to the
// colours asked for, then its indices drawn.
#pragma once
#include <cstdint>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_colors.h"
#include "imagefiles/picture_format.h"
#include "platform/graphics/kit_types.h"

// Whether pictures that need quantising are dithered (off: charts want flat
// areas).
extern bool dither_pictures;

// Reads path as format (one that is_library_format, or PCX or ILBM),
// reduced to colors colours. False with the reason in msg: "Can't open %s", "%s is not a %s
// file", "%s is too large: %d x %d pixels", "%s is a kind of %s file that
// cannot be read", "Could not read %s", "Not enough memory to load the image".
// need: the grid known before loading, by which a JPEG picture may be
// decoded smaller (out.reduction says by how much).
bool read_picture_file(const char* path, PictureFormat format, int colors, IndexedPicture& out,
                       uint64_t max_pixels = kMaxPicturePixels, const PixelsNeeded& need = {});

// Draws the picture's indices into the current port, its top-left at the
// port's origin; false when there was no memory for a row.
bool put_indexed_picture(const IndexedPicture& picture);

// The picture's colours into the first entries of palette, which has room
// for all of them; the entries past them keep what they hold.
void put_picture_palette(const IndexedPicture& picture, _palData* palette);
