// What is wrong with a damaged picture file, as the readers of every format
// say it: formats of one %s, the file's name, for msg or
// DecodedPicture::damage.
#pragma once

inline constexpr const char* kDataEndsEarly = "%s: the picture data ends early";
inline constexpr const char* kDataCorrupt = "%s: the picture data is corrupt";
