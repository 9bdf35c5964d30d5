// WCAG's contrast ratio of two screen colours, for tests of readability.
#pragma once
#include <algorithm>
#include <cmath>

#include "support/png_reader.h"

namespace support {

// The lighter colour's relative luminance over the darker's (each + 0.05).
inline double contrast(Rgb a, Rgb b) {
    const auto luminance = [](Rgb c) {
        const auto linear = [](uint8_t v) {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace support
