// The file the editor remembers its settings in between runs:
// $XDG_CONFIG_HOME/tessivar/settings.ini (~/.config/tessivar/ without it), a
// key file of [groups] and "key = value" lines, read and written by GLib's
// key-file parser.
#pragma once
#include <map>
#include <string>
#include <string_view>

// Group, then key, then value.
using SettingsGroups = std::map<std::string, std::map<std::string, std::string>>;

// The file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string settings_path();
// The groups of a key file's text; false with the parser's reason when the
// text is not a key file.
bool parse_settings(std::string_view text, SettingsGroups& groups, std::string& reason);
enum class SettingsRead { read, missing, unreadable, damaged };
// Reads and parses the file at path; reason says what went wrong.
SettingsRead read_settings(const std::string& path, SettingsGroups& groups, std::string& reason);
// The key file's text of the groups.
std::string settings_text(const SettingsGroups& groups);
// Writes the groups to path, making its directory, through a temporary file
// renamed over the old one; false when any step failed.
bool write_settings(const std::string& path, const SettingsGroups& groups);
