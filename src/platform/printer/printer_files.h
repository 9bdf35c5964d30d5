// Whole-file reading and safe replacement of small text files.
#pragma once
#include <string>
#include <string_view>

namespace printer {

// The file's bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file, which must exist, with bytes as every save does
// (platform/files/replacing_file.h), keeping its permission bits. 0, or the
// errno of the failing step with failure saying which file and why.
int ReplaceFile(const std::string& path, std::string_view bytes, std::string& failure);

}  // namespace printer
