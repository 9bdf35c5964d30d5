/*
 * Sizes sample rows and formats the numbers and strings that page documents are written with.
 */
#include "platform/printer/page_document.h"

#include <cmath>
#include <cstdio>

namespace printer {

size_t RowBytes(SampleSpace space, int columns) {
    const size_t n = static_cast<size_t>(columns);
    switch (space) {
    // Rounds up to whole bytes: 10 columns take 17 / 8 = 2.
    case SampleSpace::Gray1: return (n + 7) / 8;
    case SampleSpace::Gray: return n;
    case SampleSpace::Rgb: return n * 3;
    case SampleSpace::Cmyk: return n * 4;
    }
    return n;
}

std::string PageNumber(double value) {
    char text[32];
    // Values that would round to zero are set to it, which avoids "-0.000".
    std::snprintf(text, sizeof text, "%.3f", std::abs(value) < 5e-4 ? 0.0 : value);
    std::string s = text;
    // The decimal point stops the trimming: "12.500" becomes "12.5", and "100.000" becomes "100."
    // and then "100".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string LiteralString(std::string_view text) {
    std::string out = "(";
    for (const unsigned char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char octal[5];
            // Three digits keep a following digit out of the escape; byte 233 becomes \351.
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

}  // namespace printer
