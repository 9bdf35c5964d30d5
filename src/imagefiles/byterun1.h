// ByteRun1, the run-length packing of IFF ILBM bodies, one plane row at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

enum class UnpackStatus {
    Done,       // the row is full (a last code one byte too long is tolerated)
    NeedInput,  // the input ended before the row was full
    Overrun,    // a code would overfill the row by more than one byte
};

struct UnpackProgress {
    size_t consumed;  // input bytes of whole codes used
    size_t produced;  // row bytes filled so far
    UnpackStatus status;
};

// Unpacks whole codes from in into row, continuing after the produced bytes
// already there, until the row is full. Codes cut short by the end of in are
// left unconsumed, so the caller can refill its input and call again.
UnpackProgress byterun1_unpack(std::span<const uint8_t> in, std::span<uint8_t> row,
                               size_t produced = 0);

// The most bytes byterun1_pack can produce for a row of n bytes.
constexpr size_t byterun1_packed_limit(size_t n) { return n + (n + 127) / 128; }

// Packs one row of at least one byte with the EA IFF 85 packer (a literal
// block is broken only for runs of 3 or more; runs and blocks hold at most
// 128 bytes). Writes to out unless it is null; returns the packed size.
size_t byterun1_pack(std::span<const uint8_t> row, uint8_t* out);
