// Saving a window as the user does it: the requester, the questions, the
// three formats as other programs read them back, and saves that fail
// without harming the file they were to replace.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "front_end_session.h"
#include "imagefiles/image_saving.h"

namespace {

using namespace front_end_test;
namespace fs = std::filesystem;

const Bytes kOldFile = {'o', 'l', 'd', ' ', 'c', 'h', 'a', 'r', 't'};

struct Format {
    PictureFormat format;
    const char* ext;
    const char* failure;  // the messages of a failed save
};
const Format kFormats[] = {
    {PictureFormat::Ilbm, ".LBM", "Error! Output Save Failed\n"},
    {PictureFormat::Pcx, ".PCX", "Error writing image\nError! Output Save Failed\n"},
    {PictureFormat::Cut, ".CUT", "Error! Output Save Failed\n"},
    {PictureFormat::Png, ".PNG", "Error! Output Save Failed\n"},
};

// The messages of a save to path that failed for reason.
std::string failed_save(const Format& f, const std::string& path, const std::string& reason) {
    return f.failure + ("Cannot write " + path + ": " + reason + "\n");
}

class SavingTest : public FrontEndTest {
protected:
    static Window& chart() { return windowarray[kOutputWindow]; }

    // Proposes path to the requester and accepts it; then what follows.
    void save_through_requester(const std::string& path, const std::string& more = "") {
        std::snprintf(save_name, kFileNameSize, "%s", path.c_str());
        script("key enter\n" + more);
        file_image(&chart(), picture_.palette.data(), save_name);
    }
    void open_chart(int width, int height) {
        picture_ = test_picture(width, height, 16);
        open_with(chart(), picture_);
    }
    uint8_t save(const std::string& path, PictureFormat format) {
        return save_picture(&chart(), picture_.palette.data(), path.c_str(), format);
    }

    Picture picture_;
};

TEST_F(SavingTest, EachFormatReadsBackAsOtherProgramsAndOurLoadSeeIt) {
    open_chart(37, 11);
    for (const char* name : {"CHART.LBM", "CHART.PCX", "CHART.CUT"}) {
        save_through_requester(file(name));
        EXPECT_EQ(std::string(save_name), file(name));
    }
    EXPECT_EQ(shown(), "");

    for (const auto& [name, tool] : {std::pair{"CHART.LBM", "ilbmtoppm"}, std::pair{"CHART.PCX", "pcxtoppm"}}) {
        const std::string ppm = file(name) + ".ppm";
        ASSERT_EQ(run(std::string(tool) + " " + file(name) + " >" + ppm), 0) << tool;
        const support::RgbImage image = read_ppm(ppm);
        EXPECT_EQ(image.width, 37) << tool;
        EXPECT_EQ(image.height, 11) << tool;
        EXPECT_TRUE(image.pixels == picture_.rgb()) << tool << ": pixels and palette";
    }
    // A CUT has no palette: ImageMagick shows its indices as grey levels.
    const std::string grey = file("CHART.grey");
    ASSERT_EQ(run("convert " + file("CHART.CUT") + " -depth 8 gray:" + grey), 0);
    EXPECT_TRUE(read_file(grey) == Bytes(picture_.indices.begin(), picture_.indices.end()));

    for (const auto& [name, format] : {std::pair{"CHART.LBM", PictureFormat::Ilbm}, std::pair{"CHART.PCX", PictureFormat::Pcx}}) {
        Window& w = windowarray[kImportWindow];
        ASSERT_EQ(load_picture(&w, file(name).c_str(), format, load_palette), 0) << shown();
        EXPECT_EQ(window_pixels(w), picture_.indices) << name;
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(load_palette[i].palRed, picture_.palette[size_t(i)].palRed) << name << " colour " << i;
            EXPECT_EQ(load_palette[i].palBlue, picture_.palette[size_t(i)].palBlue) << name << " colour " << i;
        }
    }
}

TEST_F(SavingTest, ANameWithoutAKnownExtensionAsksForTheFormat) {
    open_chart(9, 4);
    const struct {
        const char* name;
        int answer;
        Bytes start;
    } cases[] = {{"CHART", 0, {'F', 'O', 'R', 'M'}}, {"PLAN.GIF", 1, {10, 5, 1}}};
    for (const auto& c : cases) {
        const std::string question = std::string("Which graphics format do you want to use to save ") + c.name + "?";
        save_through_requester(file(c.name), answer(question, " LBM ", " PCX ", c.answer));
        const Bytes f = read_file(file(c.name));
        ASSERT_GE(f.size(), c.start.size()) << c.name;
        EXPECT_TRUE(Bytes(f.begin(), f.begin() + long(c.start.size())) == c.start) << c.name;
    }
    EXPECT_EQ(shown(), "");
}

TEST_F(SavingTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    open_chart(9, 4);
    const std::string path = file("CHART.PCX");
    write_file(path, kOldFile);
    chmod(path.c_str(), 0640);
    const std::string question =
        path + " already exists.  Do you want to replace it with the Output window contents?";

    save_through_requester(path, answer(question, "No, don't replace", "Yes, replace it", 0));
    EXPECT_TRUE(read_file(path) == kOldFile);
    EXPECT_EQ(shown(), "") << "nothing more is shown";

    save_through_requester(path, answer(question, "No, don't replace", "Yes, replace it", 1));
    EXPECT_EQ(read_file(path).at(0), 10) << "a PCX now";
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640)) << "the file keeps its permissions";
    EXPECT_EQ(listing(dir_.path()), std::vector<std::string>{"CHART.PCX"});
    EXPECT_EQ(shown(), "");
}

TEST_F(SavingTest, NothingToSaveOrNoNameChosen) {
    file_image(&chart(), picture_.palette.data(), save_name);
    EXPECT_EQ(shown(), "There is no Output to save\n");
    open_chart(9, 4);
    script("key c\n");
    file_image(&chart(), picture_.palette.data(), save_name);
    EXPECT_EQ(shown(), "No filename was chosen.  The save was not done\n");
}

// Names as users give them: blanks, letters beyond ASCII, and a path at the
// longest the name buffer holds. Each saves under exactly that name, netpbm
// reads it back, and our load sees the same picture.
TEST_F(SavingTest, NamesWithBlanksOtherLettersAndTheLongestPathSaveAndLoadBack) {
    open_chart(21, 7);
    std::vector<std::string> names = {"TWO WORDS.PCX", " LEADING BLANK.LBM", "\xC3\x84RMEL.PCX",  // ÄRMEL
                                      "na\xC3\xAFve caf\xC3\xA9.LBM", "\xE5\x9B\xB3.PCX"};       // naïve café, 図
    // The longest path the requester keeps whole: a directory filling its
    // field (slash included) and a name of the file system's 255 bytes.
    fs::path deep = dir_.path();
    const size_t dir_length = size_t(kFilereqDirSize) - 2;
    while (deep.string().size() + 1 < dir_length)
        deep /= std::string(std::min<size_t>(100, dir_length - deep.string().size() - 2), 'd');
    ASSERT_EQ(deep.string().size() + 1, dir_length);
    fs::create_directories(deep);
    const std::string longest = (deep / (std::string(251, 'x') + ".PCX")).string();
    names.push_back(fs::relative(longest, dir_.path()).string());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string path = file(name);
        save_through_requester(path);
        EXPECT_EQ(std::string(save_name), path);
        EXPECT_EQ(shown(), "");
        ASSERT_TRUE(fs::exists(path));
        const bool pcx = name.ends_with(".PCX");
        const std::string ppm = file("back.ppm");
        // The name reaches the shell quoted, as it is.
        ASSERT_EQ(run(std::string(pcx ? "pcxtoppm" : "ilbmtoppm") + " '" + path + "' >" + ppm), 0);
        EXPECT_TRUE(read_ppm(ppm).pixels == picture_.rgb());
        Window& w = windowarray[kImportWindow];
        ASSERT_EQ(load_picture(&w, path.c_str(), pcx ? PictureFormat::Pcx : PictureFormat::Ilbm, load_palette), 0)
            << shown();
        EXPECT_EQ(window_pixels(w), picture_.indices);
        open_chart(21, 7);  // the load closed every window
        fs::remove(path);
    }
}

// Each fault below fails the save in every format; the old file stays as it
// was and no temporary file is left beside it.

TEST_F(SavingTest, AFullDiskLeavesTheOldFile) {
    open_chart(320, 200);
    for (const Format& f : kFormats) {
        const std::string path = file(std::string("CHART") + f.ext);
        write_file(path, kOldFile);
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 400;  // far less than the picture needs, room for the messages
        const auto previous = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const uint8_t failed = save(path, f.format);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);

        EXPECT_EQ(failed, 1) << f.ext;
        EXPECT_EQ(shown(), failed_save(f, path, "File too large"));
        EXPECT_TRUE(read_file(path) == kOldFile) << f.ext;
        EXPECT_EQ(listing(dir_.path()), std::vector<std::string>{"CHART" + std::string(f.ext)});
        fs::remove(path);
    }
    // Without the limit the same save is whole.
    EXPECT_EQ(save(file("CHART.PCX"), PictureFormat::Pcx), 0);
}

// Gives this process a user and mount namespace of its own, as `unshare -rm`
// does, so that it may mount a small file system; false where that is not
// allowed. For a forked child only: the namespace takes one thread.
bool own_mount_namespace() {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto put = [](const char* file, const std::string& text) {
        FILE* f = std::fopen(file, "w");
        const bool written = f && std::fputs(text.c_str(), f) >= 0;
        return f && std::fclose(f) == 0 && written;
    };
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TEST_F(SavingTest, ANoSpaceLeftDiskLeavesTheOldFile) {
    constexpr int kNoNamespace = 77;
    open_chart(320, 200);
    const fs::path full = dir_.path() / "full";
    fs::create_directory(full);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.ext);
        const std::string path = (full / (std::string("CHART") + f.ext)).string();
        const std::string after = file("after");
        // A file system of one page, which the old file fills, in a child
        // of its own; what the save left is copied out before it ends, and
        // its messages go to the standard error the test reads.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!own_mount_namespace() || mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4k") != 0) _exit(kNoNamespace);
            write_file(path, kOldFile);
            const uint8_t failed = save(path, f.format);
            const std::vector<std::string> left = listing(full);
            write_file(after, read_file(path));
            _exit(failed == 1 && left == std::vector<std::string>{"CHART" + std::string(f.ext)} ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no mount namespace for a small tmpfs";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed and left no temporary file";
        EXPECT_TRUE(read_file(after) == kOldFile);
        EXPECT_EQ(shown(), failed_save(f, path, "No space left on device"));
    }
}

TEST_F(SavingTest, AReadOnlyDirectoryLeavesTheOldFile) {
    constexpr int kCannotDropPrivileges = 77;
    open_chart(9, 4);
    const fs::path shelf = dir_.path() / "shelf";
    fs::create_directory(shelf);
    fs::permissions(dir_.path(), fs::perms(0755));
    for (const Format& f : kFormats) {
        const std::string path = (shelf / (std::string("CHART") + f.ext)).string();
        write_file(path, kOldFile);
        fs::permissions(path, fs::perms(0666));  // only the directory stands in the way
    }
    fs::permissions(shelf, fs::perms(0555));
    for (const Format& f : kFormats) {
        const std::string path = (shelf / (std::string("CHART") + f.ext)).string();
        // The save runs in a child: one run by root drops to an ordinary
        // user first, as permissions do not bind root.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kCannotDropPrivileges);
            _exit(save(path, f.format));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == kCannotDropPrivileges) GTEST_SKIP() << "root could not become another user";
        EXPECT_EQ(WEXITSTATUS(status), 1) << f.ext;
        EXPECT_EQ(shown(), failed_save(f, path, "Permission denied"));
        EXPECT_TRUE(read_file(path) == kOldFile) << f.ext;
    }
    EXPECT_EQ(listing(shelf), (std::vector<std::string>{"CHART.CUT", "CHART.LBM", "CHART.PCX", "CHART.PNG"}));
    fs::permissions(shelf, fs::perms(0755));
}

TEST_F(SavingTest, AFileWhereTheDirectoryShouldBeIsLeftAlone) {
    open_chart(9, 4);
    const std::string plain = file("plain");
    write_file(plain, kOldFile);
    for (const Format& f : kFormats) {
        EXPECT_EQ(save(plain + "/CHART" + f.ext, f.format), 1) << f.ext;
        EXPECT_EQ(shown(), failed_save(f, plain + "/CHART" + f.ext, "Not a directory"));
    }
    EXPECT_TRUE(read_file(plain) == kOldFile);
    EXPECT_EQ(listing(dir_.path()), std::vector<std::string>{"plain"});
}

TEST_F(SavingTest, ALinkIsReplacedNotWrittenThrough) {
    open_chart(9, 4);
    const std::string real = file("real");
    for (const Format& f : kFormats) {
        const std::string path = file(std::string("CHART") + f.ext);
        write_file(real, kOldFile);
        fs::create_symlink(real, path);
        EXPECT_EQ(save(path, f.format), 0) << f.ext;
        EXPECT_FALSE(fs::is_symlink(path)) << f.ext;
        EXPECT_TRUE(read_file(real) == kOldFile) << f.ext;
        EXPECT_EQ(listing(dir_.path()), (std::vector<std::string>{"CHART" + std::string(f.ext), "real"}));
        fs::remove(path);
    }
    EXPECT_EQ(shown(), "");
}

}  // namespace
