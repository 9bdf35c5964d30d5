// Packing of CUT pictures: the 6-byte header and run-length packed lines of
// one byte per pixel.
#pragma once
#include <cstdint>

constexpr int16_t kCutHeaderSize = 6;

// The packed-line buffer that always holds a packed line of width pixels
// with its length field.
constexpr int32_t cut_line_buffer_size(int32_t width) { return 2 * width + 3; }

// Stores the header (width, height, 0, little-endian) into buffer unless it
// is null; returns its size, 6.
int16_t CutFmtPackHeader(int16_t width, int16_t height, uint8_t* buffer);

// Packs count pixels into codes and the end byte 0; stores them into buffer
// unless it is null and returns their size.
int16_t CutFmtPackLine(const uint8_t* pixels, int16_t count, uint8_t* buffer);

// As CutFmtPackLine, with the 2-byte length of the line in front; returns the
// size including the length field.
int16_t CutFmtPackLineAndHeader(const uint8_t* pixels, int16_t count, uint8_t* buffer);
