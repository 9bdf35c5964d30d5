// Whole-file reading and safe replacement of small text files.
#pragma once
#include <string>
#include <string_view>

namespace printer {

// The file's bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file with bytes through a temporary file in the same
// directory, synced and renamed over it, keeping its permission bits, so a
// failure leaves the old file whole. 0, or the errno of the failing step.
int ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace printer
