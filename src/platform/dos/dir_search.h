// Directory search by pattern and attributes, as the DOS find-first and
// find-next services offer it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/kit_types.h"

namespace dos {
// Whether name fits pattern: "*" any run of characters, "?" one character,
// case ignored; a pattern ending in ".*" also fits names without a dot
// ("*.*" fits every name).
bool NameMatches(const char* pattern, const char* name);

// The attributes a directory entry is reported with: directory, read-only
// (not writable by its owner), hidden (a name starting with a dot, other than
// "." and ".."), system (neither a regular file nor a directory), archive
// (a regular file).
uint8_t EntryAttributes(const char* path, const char* name);

// The entries of the pattern's directory (the part before its last "/", the
// current directory without one) whose names fit its last part. Normal
// entries always count; hidden, system and directory entries only when attr
// names their kind. Entries come in directory order.
std::vector<fileEntry> FindFiles(const char* pattern, uint8_t attr);
}  // namespace dos
