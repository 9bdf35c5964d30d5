/*
 * Turns start-up text and hardware detection bits into device codes. switch_text picks and
 * normalises the text, and read_switches matches it against display_table and input_table, leaving
 * 0 for a device that was not named. The two default functions reduce a detection bit mask to one
 * code; their tests run in order of priority, so moving a line changes which device wins.
 */
#include "startup/device_choice.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "startup/device_tables.h"

namespace {
constexpr size_t kMaxSwitchText = 127;

bool IsSwitchChar(char ch) { return ch == '-' || ch == '/'; }
}  // namespace

std::string switch_text(const char* command_tail, const char* metaparm) {
    std::string raw = command_tail ? command_tail : "";
    raw.resize(std::min(raw.size(), kMaxSwitchText));
    if (raw.find_first_of("-/") == std::string::npos && metaparm) raw = metaparm;
    raw.resize(std::min(raw.size(), kMaxSwitchText));
    std::string text;
    for (const char ch : raw)
        if (ch != ' ' && ch != '\t') text += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

DeviceSwitches read_switches(const std::string& text) {
    DeviceSwitches switches;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!IsSwitchChar(text[at])) continue;
        // rest runs on to the end of the text, past the next switch; match_switch looks at its
        // start alone. In "-e:7-m:1" the first switch sets display to 0x232 and the second sets
        // pointer to 0x11. A later match replaces an earlier one.
        const char* rest = text.c_str() + at + 1;
        if (*rest == '?') {
            switches.list = true;
            break;
        }
        // ";" anywhere in a switch ("-;", "-e:7;") skips the confirmation page.
        const size_t end = text.find_first_of("-/", at + 1);
        if (text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1).find(';') !=
            std::string::npos)
            switches.skip_page = true;
        if (const DeviceRow* row = match_switch(display_table, rest)) switches.display = row->code;
        if (const DeviceRow* row = match_switch(input_table, rest)) switches.pointer = row->code;
    }
    return switches;
}

int16_t default_display(int32_t q) {
    // Exact values come before the bit tests: 0x23 would otherwise be reduced to 0x20.
    for (const int32_t known : {0x23, 0x24, 0x27, 0x29, 0x273, 0x898, 0x899})
        if (q == known) return static_cast<int16_t>(q);
    if ((q & 0x208) == 0x208 || (q & 0x204) == 0x204) return (q & 0x30) == 0x10 ? 0x200 : 0x230;
    if (q & 0x200) {
        if (q & 0x100) return (q & 0x10) ? 0x233 : 0x232;
        if ((q & 0x30) == 0x10) return 0x200;
        if ((q & 0x30) == 0x30 && (q & 0xC0)) return 0x230;
        return 0x210;
    }
    if (q & 0x80) return (q & 0x1) ? 0x82 : 0x80;
    if (q & 0x4000) return 0x4000;
    if (q & 0x4) return 6;
    if (q & 0x8) return 8;
    if (q & 0x10) return (q & 0x2) ? 0x13 : 0x10;
    if (q & 0x400) return 0x400;
    if (q & 0x100) return 0x100;
    if (q & 0x800) return (q & 0x1) ? 0x801 : 0x800;
    if (q & 0x20) return 0x20;
    if (q & 0x42) return 0x42;
    if (q & 0x2) return 2;
    return 0;
}

int16_t default_pointer(int16_t c) {
    if (c & 0x80) return 0x80;
    if (c & 0x20) return 0x20;
    // With both low bits set (0x3) the result is 0x12, since this test comes first.
    if (c & 0x2) return 0x12;
    if (c & 0x1) return 0x11;
    return 0;
}
