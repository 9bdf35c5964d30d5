// What both ILBM readers (into a port, and whole) ask of a file, and what
// they say of one that breaks a rule: formats of one %s, the file's name.
#pragma once
#include <cstdint>

#include "imagefiles/iff.h"

inline constexpr const char* kNotIff = "%s isn't IFF";
inline constexpr const char* kNoBmhdBeforeCmap = "%s has no BMHD before its CMAP";
inline constexpr const char* kNoBmhdBeforeBody = "%s has no BMHD before its BODY";
inline constexpr const char* kNoCmapBeforeBody = "%s has no CMAP before its BODY";
inline constexpr const char* kNoBody = "%s ends before its BODY";
inline constexpr const char* kChunkCutShort = "%s: a chunk ends early";
inline constexpr const char* kUnknownCompression = "%s is compressed in a way that cannot be read";

// The modes of a CAMG chunk whose pixels are not indices of the colour map.
constexpr uint32_t kCamgHam = 0x800, kCamgExtraHalfBrite = 0x80;
// The masking of a BMHD whose rows carry a mask plane after their planes.
constexpr uint8_t kMaskPlane = 1;
// Pictures of this many planes are 8 bits of red, green and blue (and
// alpha), and need no colour map.
constexpr int kTrueColorPlanes = 24, kTrueColorAlphaPlanes = 32;

BMHD parse_bmhd(const uint8_t* bytes);
// Why a BMHD describes no picture (no pixels, or no planes), or null.
const char* bmhd_damage(const BMHD& bmhd);
// The plane rows of each body row, the mask plane included.
inline int body_planes(const BMHD& bmhd) { return bmhd.nPlanes + (bmhd.masking == kMaskPlane ? 1 : 0); }
inline bool is_true_color(const BMHD& bmhd) {
    return bmhd.nPlanes == kTrueColorPlanes || bmhd.nPlanes == kTrueColorAlphaPlanes;
}
// The modes only mean what they say with the planes they are made for (HAM6
// and HAM8, Extra Half-Brite in 6); a mode bit with other planes is taken
// for junk in the chunk, as other readers take it.
inline bool is_ham(const BMHD& bmhd, uint32_t camg) {
    return (camg & kCamgHam) && (bmhd.nPlanes == 6 || bmhd.nPlanes == 8);
}
inline bool is_half_brite(const BMHD& bmhd, uint32_t camg) {
    return (camg & kCamgExtraHalfBrite) && !(camg & kCamgHam) && bmhd.nPlanes == 6;
}
// Whether the pixels make colours of their own (true colour, HAM, Extra
// Half-Brite) rather than indices of the colour map: such a picture is
// decoded whole and reduced on every display.
inline bool makes_own_colors(const BMHD& bmhd, uint32_t camg) {
    return is_true_color(bmhd) || is_ham(bmhd, camg) || is_half_brite(bmhd, camg);
}
