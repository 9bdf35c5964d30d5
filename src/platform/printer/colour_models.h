// The printers' colour models: how a palette colour becomes device samples.
//   R  DeviceRGB                    G  grey (pal_cvt 32)
//   K  one bit per dot, dithered (80)   M  CMY in DeviceCMYK, no black (16)
//   Y  CMYK with full black substitution (64)
#pragma once
#include <array>
#include <cstdint>

#include "platform/printer/page_document.h"

namespace printer {

using Rgb = std::array<uint8_t, 3>;
using DeviceColour = std::array<uint8_t, 4>;  // the model's components; K and G: grey level

SampleSpace SpaceOfModel(char model);
// The pal_cvt code that converts a palette for the model; 0 for R (none).
int ConversionCode(char model);
DeviceColour ConvertColour(char model, Rgb rgb);
// Whether the dot at page position (x, y) of a grey level prints white: an
// ordered dither tied to the page, so bands and windows meet seamlessly.
bool DitherWhite(uint8_t grey, int x, int y);

}  // namespace printer
