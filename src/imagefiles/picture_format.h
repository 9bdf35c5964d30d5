// Which picture format a file name's extension stands for.
#pragma once

enum class PictureFormat { Ilbm, Pcx, Cut, Unknown };

// By the extension with its dot (".LBM", ".pcx"), case ignored: .bbm and
// .lbm ILBM, .pcc and .pcx PCX, .cut CUT, anything else Unknown.
PictureFormat picture_format(const char* extension);
