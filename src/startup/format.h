// printf-style formatting into a string, for the start-up's text pages and
// messages (their lines are well under 256 characters).
#pragma once
#include <cstdio>
#include <string>

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}
