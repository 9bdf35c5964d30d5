// The run-length coding of PCX picture lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct PcxLineProgress {
    size_t consumed;  // input bytes of whole codes used
    size_t produced;  // line bytes produced so far
    bool done;        // the line is complete
};

// Decodes whole codes from in into a line of line_length bytes, continuing
// after the produced bytes already there. A run that passes the end of the
// line is cut there. Bytes beyond keep.size() are counted but not stored.
// Codes cut short by the end of in are left unconsumed.
PcxLineProgress pcx_decode_line(std::span<const uint8_t> in, size_t line_length,
                                std::span<uint8_t> keep, size_t produced = 0);

// The most bytes pcx_encode_line can produce for a line of n bytes.
constexpr size_t pcx_encoded_limit(size_t n) { return 2 * n; }

// Encodes one plane line of at least one byte: runs of up to 63 over all but
// the last byte, then the last byte, OR-ed with pad_mask, alone. Writes to
// out unless it is null; returns the encoded size.
size_t pcx_encode_line(std::span<const uint8_t> line, uint8_t pad_mask, uint8_t* out);
