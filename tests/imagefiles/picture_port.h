// Helpers of the picture file tests: the kit on the headless display in a
// chosen mode, memory ports made current, scratch files.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/display_modes.h"
#include "platform/graphics/kit.h"
#include "support/temp_dir.h"
#include "toolkit/local_bits.h"

namespace pictures_test {

constexpr int16_t kVga16 = 0x232;    // 640 x 480, 4 planes of 1 bit
constexpr int16_t kVga256 = 0x234;   // 320 x 200, 1 plane of 8 bits
constexpr int16_t kMcga2 = 0x233;    // 640 x 480, 1 plane of 1 bit
constexpr int16_t kCga4 = 0x4;       // 320 x 200, 1 plane of 2 bits

using Bytes = std::vector<uint8_t>;

// Root mean square of the channel differences of two pictures, in 8-bit steps.
inline double rms_error(const Bytes& a, const Bytes& b) {
    EXPECT_EQ(a.size(), b.size());
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return std::sqrt(sum / double(a.size()));
}

inline void start_display(int16_t code) {
    setenv("METADISPLAY", "headless", 0);  // run directly, too, without a window
    const DisplayMode* mode = CurrentDisplayMode();
    if (GrafixRunning() && mode && mode->code == code) return;
    ASSERT_EQ(InitGrafix(int16_t(-code)), 0) << GrafixOpenError();
}

// A port of its own with a w x h memory bitmap, current while it lives.
class MemoryPort {
public:
    MemoryPort(int width, int height) {
        GetPort(&previous_);
        port_ = activate_new_port();
        EXPECT_NE(port_, nullptr);
        EXPECT_EQ(init_port_bitmap(port_, width, height), 0);
        SetPort(port_);
    }
    ~MemoryPort() {
        SetPort(previous_);
        free_localbits(&port_->portBMap);
        free_port(port_);
    }
    MemoryPort(const MemoryPort&) = delete;
    MemoryPort& operator=(const MemoryPort&) = delete;

    _bitmap* bitmap() const { return port_->portBMap; }
    int width() const { return bitmap()->pixWidth; }
    int height() const { return bitmap()->pixHeight; }
    void make_current() const { SetPort(port_); }

    void set(int x, int y, int32_t index) const {
        SetPort(port_);
        PenColor(index);
        SetPixel(int16_t(x), int16_t(y));
    }
    int32_t get(int x, int y) const {
        SetPort(port_);
        return GetPixel(int16_t(x), int16_t(y));
    }
    // Every pixel, row by row.
    std::vector<int32_t> pixels() const {
        std::vector<int32_t> all;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) all.push_back(get(x, y));
        return all;
    }
    template <class F>
    void fill(F index_at) const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) set(x, y, index_at(x, y));
    }

private:
    _metaPort* previous_ = nullptr;
    _metaPort* port_ = nullptr;
};

// A file in this test program's own scratch directory, removed at exit.
inline std::string scratch_path(const std::string& name) {
    static const support::TempDir dir;
    return dir.file(name);
}

inline void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

inline Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline uint16_t be16(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
inline uint32_t be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline uint16_t le16(const Bytes& b, size_t at) { return uint16_t(b[at + 1] << 8 | b[at]); }

// A palette of distinct colours whose channels survive the 8-bit files.
inline std::vector<_palData> test_palette(int n) {
    std::vector<_palData> p(size_t(n > 256 ? n : 256));
    for (int i = 0; i < n; ++i)
        p[size_t(i)] = {uint16_t((i * 37 % 256) << 8), uint16_t((255 - i) << 8), uint16_t((i * 11 % 256) << 8)};
    return p;
}

}  // namespace pictures_test
