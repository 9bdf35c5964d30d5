// The settings file's text as GLib's key-file parser reads and writes it,
// and its place.
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace {

// Checks that settings survive the way to text and back, that the file's path follows the
// environment, and that a file on disk is told apart as missing, read or damaged. The parse and
// read calls fill a set of groups and a reason, and the tests pass the same variables from call to
// call, so each result must replace the one before. The path test changes variables of the whole
// process while it runs.
TEST(SettingsFile, TextsAreReadBackAsWrittenAndDamagedOnesAreRefused) {
    const SettingsGroups groups = {{"chart", {{"square", "8x8"}, {"rule spacing", "10x10"}}},
                                   {"folders", {{"pictures", "/home/a b/Pictures/"}}},
                                   {"printer", {{"name", "PDF file ; not a comment"}}}};
    SettingsGroups back;
    std::string reason;
    ASSERT_TRUE(parse_settings(settings_text(groups), back, reason)) << reason;
    EXPECT_EQ(back, groups);

    ASSERT_TRUE(parse_settings("# by hand\n[grid]\nstitches = 100x75\n\n[threads]\nmaker=dmc\n", back, reason));
    EXPECT_EQ(back, (SettingsGroups{{"grid", {{"stitches", "100x75"}}}, {"threads", {{"maker", "dmc"}}}}));

    // In turn: a key before any group, a header left open, a line without "=", and bytes that are
    // not UTF-8.
    for (const char* damaged : {"stitches = 4x2\n", "[grid\nstitches = 4x2\n", "[grid]\nstitches 4x2\n",
                                "[grid]\nstitches = \xff\xfe\n"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(parse_settings(damaged, back, reason));
        EXPECT_FALSE(reason.empty());
    }
}

TEST(SettingsFile, LivesInTheUsersConfigurationDirectory) {
    const char* saved_config = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string config = saved_config ? saved_config : "";
    const char* saved_home = std::getenv("HOME");
    const std::string home = saved_home ? saved_home : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(settings_path(), "/somewhere/config/tessivar/settings.ini");
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(settings_path(), "/home/someone/.config/tessivar/settings.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(settings_path(), "/home/someone/.config/tessivar/settings.ini");
    if (!config.empty()) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

TEST(SettingsFile, WritingMakesTheDirectoryAndReplacesTheFileWhole) {
    support::TempDir dir;
    const std::string path = dir.file("new/tessivar/settings.ini");
    SettingsGroups back;
    std::string reason;
    EXPECT_EQ(read_settings(path, back, reason), SettingsRead::missing);
    const SettingsGroups groups = {{"colours", {{"kept", "8"}}}};
    ASSERT_TRUE(write_settings(path, groups));
    EXPECT_EQ(read_settings(path, back, reason), SettingsRead::read);
    EXPECT_EQ(back, groups);
    // A temporary file left beside settings.ini would make the count 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("new/tessivar")), {}), 1) << "no temporary left";

    dir.write("new/tessivar/settings.ini", "[colours\n");
    EXPECT_EQ(read_settings(path, back, reason), SettingsRead::damaged);
    // The variable still held the colours group from the read before, so a damaged file must also
    // clear it.
    EXPECT_TRUE(back.empty());
}

}  // namespace
