// The way up a camera recorded in a photo's Exif data (the Orientation tag,
// 1 to 8), and the decoded picture turned to stand that way, as every photo
// viewer shows it: a portrait photo taken with the camera turned is stored
// on its side.
#pragma once
#include <cstdint>
#include <span>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_reduction.h"

constexpr int kUpright = 1;

// The Orientation of Exif data as an APP1 segment or a PNG or WebP chunk
// holds it (with or without its "Exif\0\0" header), read by libexif;
// kUpright when there is none or it is damaged.
int exif_orientation(std::span<const uint8_t> exif);

// Orientations 5 to 8 turn the picture a quarter: its width becomes its
// height.
inline bool turns_quarter(int orientation) { return orientation >= 5 && orientation <= 8; }

// The grid wanted of the picture shown, as it falls on the picture stored.
PixelsNeeded stored_need(const PixelsNeeded& need, int orientation);

// The size of a picture refused as too large, as it is shown: a quarter
// turn swaps width and height.
void orient_size(DecodedPicture& picture, int orientation);

// Turns and mirrors the decoded pixels (indices or RGBA) as orientation
// says, swapping width and height for a quarter turn.
void orient_picture(DecodedPicture& picture, int orientation);
