// Fixed-order 16- and 32-bit fields of picture files: IFF is big-endian,
// PCX, CUT and BMP are little-endian.
#pragma once
#include <cstdint>

// Assembling values by shifts makes the result independent of the machine's byte order and of
// alignment: bytes 01 02 give 258 here and 513 in get_le16.
inline uint16_t get_be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t get_be32(const uint8_t* p) {
    // Each byte is widened to unsigned first, since a promoted int shifted by 24 could reach the
    // sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint16_t get_le16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }
inline uint32_t get_le32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

inline void put_be16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void put_be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
inline void put_le16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
