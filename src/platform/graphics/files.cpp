// The kit's file services over the DOS layer's directory search.
#include "platform/graphics/files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos/dir_search.h"

// Returns the number of matches, not of entries copied: 5 matches with max 3 copy 3 and return 5.
// Null entries just count.
int16_t FileQuery(const char* pattern, uint8_t attr, fileEntry* entries, int16_t max) {
    if (!pattern) return 0;
    const std::vector<fileEntry> found = dos::FindFiles(pattern, attr);
    if (entries)
        std::copy_n(found.begin(), std::min<size_t>(found.size(), std::max<int16_t>(max, 0)), entries);
    return static_cast<int16_t>(std::min<size_t>(found.size(), INT16_MAX));
}

// Returns the bytes read, fewer than size for a shorter file; 0 can mean an empty file or one that
// did not open.
int32_t FileLoad(const char* name, void* buf, int32_t size) {
    if (!name || !buf || size <= 0) return 0;
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return 0;
    const size_t loaded = std::fread(buf, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    return static_cast<int32_t>(loaded);
}
