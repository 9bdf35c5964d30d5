/*
 * Turns a map of groups, keys and text values into key-file text and back, and locates, reads and
 * replaces the file holding it. Reading goes through parse_settings and writing through
 * settings_text, and both of these work on text alone. Failures come back as results, with a
 * reason text when reading, and showing them is left to the caller.
 */
#include "core/settings_file.h"

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "imagefiles/output_file.h"

namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// A string GLib hands over, released when done with.
std::string taken(gchar* text) {
    // A std::string must not be built from null, so null becomes an empty text.
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

}  // namespace

std::string settings_path() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A relative XDG_CONFIG_HOME is to be ignored, as desktops do.
    if (config && *config == '/') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        // Callers take the empty path as a sign to neither read nor write.
        return {};
    }
    // With HOME as /home/me and no XDG_CONFIG_HOME this gives
    // /home/me/.config/tessivar/settings.ini.
    return (base / "tessivar" / "settings.ini").string();
}

bool parse_settings(std::string_view text, SettingsGroups& groups, std::string& reason) {
    groups.clear();
    KeyFile file(g_key_file_new());
    GError* error = nullptr;
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &error)) {
        reason = error ? error->message : "not a settings file";
        g_clear_error(&error);
        return false;
    }
    gchar** names = g_key_file_get_groups(file.get(), nullptr);
    // Both loops stop at the first error, because GLib must not be handed an error variable that
    // is already set.
    for (gchar** group = names; *group && !error; ++group) {
        gchar** keys = g_key_file_get_keys(file.get(), *group, nullptr, nullptr);
        for (gchar** key = keys; key && *key && !error; ++key)
            groups[*group][*key] = taken(g_key_file_get_string(file.get(), *group, *key, &error));
        g_strfreev(keys);
    }
    g_strfreev(names);
    if (!error) return true;
    // A value that is not UTF-8, or a bad escape.
    reason = error->message;
    g_clear_error(&error);
    // All or nothing: the values read before the bad one are dropped too.
    groups.clear();
    return false;
}

SettingsRead read_settings(const std::string& path, SettingsGroups& groups, std::string& reason) {
    groups.clear();
    gchar* bytes = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path.c_str(), &bytes, &length, &error)) {
        // The error must be examined and its message copied before g_clear_error frees it.
        const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
        reason = error->message;
        g_clear_error(&error);
        return missing ? SettingsRead::missing : SettingsRead::unreadable;
    }
    const bool parsed = parse_settings(std::string_view(bytes, length), groups, reason);
    g_free(bytes);
    return parsed ? SettingsRead::read : SettingsRead::damaged;
}

std::string settings_text(const SettingsGroups& groups) {
    KeyFile file(g_key_file_new());
    // A group without keys leaves no trace in the text, since groups come into being only through
    // their keys.
    for (const auto& [group, keys] : groups)
        for (const auto& [key, value] : keys)
            // A key file holds UTF-8 only: a path in another encoding is not kept.
            if (g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr))
                g_key_file_set_string(file.get(), group.c_str(), key.c_str(), value.c_str());
    return taken(g_key_file_to_data(file.get(), nullptr, nullptr));
}

bool write_settings(const std::string& path, const SettingsGroups& groups) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::string text = settings_text(groups);
    OutputFile file(path.c_str());
    // The order counts: commit is reached only after the whole text went out, so a short write
    // never replaces the old file.
    return file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && file.commit();
}
