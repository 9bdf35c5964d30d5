// Directory search by pattern and attributes, and the kit's file services on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

#include "platform/dos/dir_search.h"
#include "platform/dos/paths.h"
#include "platform/graphics/files.h"

namespace fs = std::filesystem;

namespace {
// Runs the file search and the file services against a real directory built afresh for each test,
// so the expected lists can be exact. Listed turns one FindFiles call into a set of names, which
// leaves the order of the results out of the checks. FileQuery and FileLoad are tried on the same
// files, while the Paths test works on strings alone and needs no fixture.
class DirSearch : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; clearing first
        // removes what an interrupted run with the same id left behind.
        dir = fs::temp_directory_path() / ("tessivar_dir_search_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub.d");
        // Each file holds its own name, so its size is the length of its name: rose.lbm has 8
        // bytes. The size and FileLoad checks rest on this.
        for (const char* name : {"TITLE.BBM", "rose.lbm", "rose.pcx", "README", "a[1].bbm", ".hidden.bbm"})
            std::ofstream(dir / name) << name;
        chmod((dir / "rose.pcx").c_str(), 0444);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::set<std::string> Listed(const std::string& pattern, uint8_t attr) {
        std::set<std::string> names;
        for (const fileEntry& e : dos::FindFiles((dir.string() + "/" + pattern).c_str(), attr))
            names.insert(e.fileName);
        return names;
    }

    fs::path dir;
};

using NameSet = std::set<std::string>;

TEST_F(DirSearch, PatternsMatchAsOnDos) {
    EXPECT_EQ(Listed("*.bbm", 0), (NameSet{"TITLE.BBM", "a[1].bbm"}));  // case ignored
    EXPECT_EQ(Listed("rose.???", 0), (NameSet{"rose.lbm", "rose.pcx"}));
    // The dot in the pattern does not demand one in the name, so README matches. Both sub.d and
    // .hidden.bbm stay out because attribute 0 asks for neither.
    EXPECT_EQ(Listed("*.*", 0), (NameSet{"TITLE.BBM", "rose.lbm", "rose.pcx", "README", "a[1].bbm"}));
    EXPECT_EQ(Listed("readme.*", 0), (NameSet{"README"}));
    EXPECT_EQ(Listed("a[1].bbm", 0), (NameSet{"a[1].bbm"}));  // brackets are plain characters
    EXPECT_EQ(Listed("nothing*", 0), (NameSet{}));
    EXPECT_EQ(Listed("", 0), (NameSet{}));
}

TEST_F(DirSearch, SpecialEntriesOnlyWhenAsked) {
    // The attribute adds directories to the ordinary files instead of selecting directories alone;
    // .hidden.bbm still needs its own bit.
    EXPECT_EQ(Listed("*", kAttrDirectory),
              (NameSet{".", "..", "sub.d", "TITLE.BBM", "rose.lbm", "rose.pcx", "README", "a[1].bbm"}));
    EXPECT_EQ(Listed("*.bbm", kAttrHidden), (NameSet{"TITLE.BBM", "a[1].bbm", ".hidden.bbm"}));
    EXPECT_EQ(Listed("*.d", 0), (NameSet{}));
}

TEST_F(DirSearch, EntriesCarryAttributesAndSizes) {
    for (const fileEntry& e : dos::FindFiles((dir.string() + "/*").c_str(), kAttrDirectory | kAttrHidden)) {
        SCOPED_TRACE(e.fileName);
        const std::string name = e.fileName;
        if (name == "sub.d" || name == "." || name == "..") {
            // Masking with both bits checks that one is set and the other clear.
            EXPECT_EQ(e.fileAttr & (kAttrDirectory | kAttrArchive), kAttrDirectory);
        } else {
            EXPECT_EQ(e.fileAttr & (kAttrDirectory | kAttrArchive), kAttrArchive);
            EXPECT_EQ(e.fileSize, name.size());
        }
        // The entries "." and ".." begin with a dot too, yet must not count as hidden.
        EXPECT_EQ((e.fileAttr & kAttrHidden) != 0, name == ".hidden.bbm");
        EXPECT_EQ((e.fileAttr & kAttrReadOnly) != 0, name == "rose.pcx");
    }
}

TEST_F(DirSearch, FileQueryCountsAllAndFillsUpToMax) {
    fileEntry entries[2] = {};
    const std::string pattern = dir.string() + "/rose.*";
    EXPECT_EQ(FileQuery(pattern.c_str(), 0, nullptr, 0), 2);
    // All five ordinary files are counted though there is room for one; the second entry must keep
    // its zeros.
    EXPECT_EQ(FileQuery((dir.string() + "/*").c_str(), 0, entries, 1), 5);
    EXPECT_NE(entries[0].fileName[0], '\0');
    EXPECT_EQ(entries[1].fileName[0], '\0');
    EXPECT_EQ(FileQuery((dir.string() + "/missing/*").c_str(), kAttrDirectory, entries, 2), 0);
}

TEST_F(DirSearch, FileLoadReadsAtMostSize) {
    char buffer[16] = {};
    const std::string path = (dir / "rose.lbm").string();
    // Four bytes are read without a terminator, so the string below ends at the zeros the buffer
    // started with.
    EXPECT_EQ(FileLoad(path.c_str(), buffer, 4), 4);
    EXPECT_EQ(std::string(buffer), "rose");
    EXPECT_EQ(FileLoad(path.c_str(), buffer, sizeof buffer), 8);
    EXPECT_EQ(FileLoad((dir / "missing").c_str(), buffer, sizeof buffer), 0);
    EXPECT_EQ(FileLoad((dir / "sub.d").c_str(), buffer, sizeof buffer), 0);
}

TEST(Paths, SplitAndMerge) {
    const dos::PathParts parts = dos::SplitPath("pics/knit/rose.lbm");
    EXPECT_EQ(parts.dir, "pics/knit/");
    EXPECT_EQ(parts.name, "rose");
    EXPECT_EQ(parts.ext, ".lbm");
    EXPECT_EQ(parts.flags, dos::kPathDirectory | dos::kPathFileName | dos::kPathExtension);
    EXPECT_EQ(dos::SplitPath("*.bbm").flags, dos::kPathFileName | dos::kPathExtension | dos::kPathWildcards);
    EXPECT_EQ(dos::SplitPath("..").name, "..");
    EXPECT_EQ(dos::SplitPath("").flags, 0);
    EXPECT_EQ(dos::MergePath("pics", "rose", "lbm"), "pics/rose.lbm");
    // The separator and the extension's dot are added just where they are missing.
    EXPECT_EQ(dos::MergePath("pics/", "rose", ".lbm"), "pics/rose.lbm");
    EXPECT_EQ(dos::MergePath("", "rose", ""), "rose");
    EXPECT_EQ(dos::JoinPath("fonts", "SYSTEM.FNT"), dos::JoinPath("fonts/", "SYSTEM.FNT"));
}
}  // namespace
