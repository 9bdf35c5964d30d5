// Which picture format a file name's extension stands for, and which one a
// file's first bytes show.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

enum class PictureFormat { Ilbm, Pcx, Cut, Png, Jpeg, Gif, Bmp, Webp, Unknown };

// By the extension with its dot (".LBM", ".pcx"), case ignored: .bbm and
// .lbm ILBM, .pcc and .pcx PCX, .cut CUT, .png, .jpg and .jpeg, .gif, .bmp,
// .webp, anything else Unknown.
PictureFormat picture_format(const char* extension);
// By the extension of a path's last name (Unknown without one).
PictureFormat picture_format_of_path(const char* path);

// The loadable format whose signature the file's first bytes (at least
// kSignatureBytes of them, when the file has that many) carry; Unknown for
// none.
constexpr size_t kSignatureBytes = 32;
PictureFormat picture_format_of_signature(std::span<const uint8_t> start);

// The formats the libraries decode (PNG, JPEG, GIF, BMP, WebP).
bool is_library_format(PictureFormat format);
// The formats that can be loaded, and those a window can be saved in (ILBM,
// PCX, CUT and PNG).
bool is_loadable(PictureFormat format);
bool is_savable(PictureFormat format);
