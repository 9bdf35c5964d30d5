// The encodings of the page streams: Flate (zlib) for PDF, run-length and
// ASCII85 for PostScript Level 2 filters. Pure functions over byte spans.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace printer {

// zlib (Flate) compression; false when zlib fails.
bool Deflate(std::span<const uint8_t> bytes, std::vector<uint8_t>& out);

// RunLengthDecode's encoding, ending with its end-of-data byte 128.
std::vector<uint8_t> RunLengthEncode(std::span<const uint8_t> bytes);

// ASCII85 in lines of at most 75 characters, ending with "~>".
std::string Ascii85Encode(std::span<const uint8_t> bytes);

}  // namespace printer
