// Hand-made bitmaps and ports for the kit's drawing tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/kit.h"

// A rectangle from ints, as the tests write them.
inline _rect R(int x0, int y0, int x1, int y1) {
    return {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
}

// A w x h bitmap reporting `planes` planes of `bits` bits, every pixel `fill`.
struct TestBitmap {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;
    _bitmap bitmap{};

    TestBitmap(int w, int h, int bits = 1, int planes = 4, uint8_t fill = 0)
        : pixels(static_cast<size_t>(w) * h, fill), rows(h) {
        for (int y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * w;
        bitmap.pixWidth = static_cast<int16_t>(w);
        bitmap.pixHeight = static_cast<int16_t>(h);
        bitmap.pixBits = static_cast<int16_t>(bits);
        bitmap.pixPlanes = static_cast<int16_t>(planes);
        bitmap.pixBytes = static_cast<int16_t>((w * bits + 7) / 8);
        bitmap.rowTable[0] = rows.data();
    }
    uint8_t& at(int x, int y) { return rows[y][x]; }
    // Pixels x0..x1 of row y as hex digits, e.g. "0F0F".
    std::string row(int y, int x0, int x1) const {
        std::string s;
        for (int x = x0; x <= x1; ++x) s += "0123456789ABCDEF"[rows[y][x] & 15];
        return s;
    }
    int count(uint8_t value) const {
        int n = 0;
        for (uint8_t p : pixels) n += p == value;
        return n;
    }
};

// A port on a test bitmap, current, covering and clipped to the whole bitmap.
struct TestPort {
    _metaPort port{};
    explicit TestPort(TestBitmap& b) {
        InitPort(&port);
        PortBitmap(&b.bitmap);
        PortSize(b.bitmap.pixWidth, b.bitmap.pixHeight);
        const _rect all{0, 0, static_cast<int16_t>(b.bitmap.pixWidth - 1),
                        static_cast<int16_t>(b.bitmap.pixHeight - 1)};
        ClipRect(&all);
    }
    ~TestPort() {
        if (CurrentPort() == &port) SetPort(nullptr);
    }
    TestPort(const TestPort&) = delete;
    TestPort& operator=(const TestPort&) = delete;
};
