// Directory search by pattern and attributes, as the DOS find-first and
// find-next services offer it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/kit_types.h"

namespace dos {
// The entries of the pattern's directory (the part before its last "/", the
// current directory without one) whose names fit its last part ("*" any run
// of characters, "?" one character, case ignored; a pattern ending in ".*"
// also fits names without a dot). Normal
// entries always count; hidden, system and directory entries only when attr
// names their kind. Entries come in directory order.
std::vector<fileEntry> FindFiles(const char* pattern, uint8_t attr);
}  // namespace dos
