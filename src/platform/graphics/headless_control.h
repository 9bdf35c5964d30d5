// Kit-internal control of the running headless display, for in-process tests.
#pragma once
#include <string>
#include <string_view>

namespace kit {
// Appends event script lines to the running headless display; false with a
// reason in error when no headless display runs or a line is malformed.
bool AppendHeadlessScript(std::string_view lines, std::string& error);
}  // namespace kit
