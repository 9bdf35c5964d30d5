// How many palette entries the pixels of a bitmap can index.
#pragma once
#include <algorithm>

// Colours a palette of depth bits per index gives: one for every index
// (2^depth, 256 for 8 bits or more), at most the room there is.
inline int colors_for_depth(int depth, int room) {
    const int colors = depth >= 8 ? 256 : 1 << std::max(depth, 0);
    return std::min(colors, room);
}
