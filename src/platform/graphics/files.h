// Files as the kit sees them.
#pragma once
#include <cstdint>
#include "kit_types.h"

// Counts the directory entries matching pattern ("*" and "?" in the last part)
// whose attributes fit attr (directories only when attr has kAttrDirectory);
// fills up to max entries when entries is not null.
int16_t FileQuery(const char* pattern, uint8_t attr, fileEntry* entries, int16_t max);
// Loads up to size bytes of a file into buf; returns the bytes loaded, 0 on failure.
int32_t FileLoad(const char* name, void* buf, int32_t size);
