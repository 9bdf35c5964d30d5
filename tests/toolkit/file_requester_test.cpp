// The file requester end to end on the headless display, over a directory
// tree made for each test: listing and order, directories, PARENT, the keys,
// the pattern, the filter toggle, CANCEL and ACCEPT.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog_session.h"
#include "support/failing_allocator.h"
#include "support/shown_messages.h"
#include "toolkit/file_requester.h"
#include "toolkit/message.h"

namespace {

namespace fs = std::filesystem;

// Runs the file requester against small directory trees and checks the globals it leaves behind. A
// test builds its tree, sets the proposal globals with propose(), queues the user's keys and
// clicks with script(), and then calls run(). The script has to be queued first, because the
// dialog reads it while it is open and has to be ended by it. Clicks and pixel checks depend on
// the layout functions, which repeat the dialog's own geometry, so a change to the layout must be
// made here too.
class FileRequesterTest : public DialogTest {
protected:
    // The base class comes first because file() needs its session. The requester's settings are
    // globals that outlive a test, so pattern, filter and selection are put back here.
    void SetUp() override
    {
        DialogTest::SetUp();
        // The name "x" only serves to reach the scratch directory. The canonical form has no
        // symbolic links, so expected paths also match those built from the working directory,
        // which the system reports resolved.
        root_ = fs::canonical(fs::path(file("x")).parent_path());
        propose(root_, "", "");
        std::strcpy(filereq_pattern, "*.*");
        filereq_filter = nullptr;
        filereq_selection[0] = '\0';
    }

    static void propose(const fs::path& dir, const char* file, const char* ext)
    {
        std::strcpy(filereq_dir, dir.string().c_str());
        std::strcpy(filereq_file, file);
        std::strcpy(filereq_ext, ext);
    }
    // Makes the directory root/name holding the given entries: names ending
    // in "/" are directories, the others empty files.
    fs::path tree(const std::string& name, const std::vector<std::string>& entries) const
    {
        // The name may hold several levels, as in "outer/SUB/deeper", and may exist already.
        // Entries must not be empty, since back() looks at their last character.
        const fs::path dir = root_ / name;
        fs::create_directories(dir);
        for (const std::string& entry : entries) {
            if (entry.back() == '/')
                fs::create_directories(dir / entry);
            else
                std::ofstream(dir / entry).put('\n');
        }
        return dir;
    }

    // The dialog's layout: the frame centred, four fields a line apart, the
    // list below them.
    int frame_left() const { return (screenR.Xmax + 1 - 36 * cX) / 2; }
    // With an 8 x 8 cell on a 640 x 480 screen the top is (480 - 186) / 2 = 147, list_top() is 147
    // + 24 + 36 + 3 = 210, and line_y(0) and line_y(1) are 223 and 233.
    int frame_top() const { return (screenR.Ymax + 1 - (23 * cY + 2)) / 2; }
    int list_top() const { return frame_top() + 3 * cY + 3 * (cY + 4) + 3; }
    int line_x() const { return frame_left() + 12 + 22; }
    // This is the bottom pixel row of line i, counted from the first line shown and not from the
    // first name. click_line() goes half a cell up from it to land inside the letters.
    int line_y(int i) const { return list_top() + cY + 5 + i * (cY + 2); }
    std::string click_line(int i) const { return click(line_x() + cX, line_y(i) - cY / 2); }

    // How many pixels of a list line have the colour.
    static int pixels_of_line(const support::RgbImage& shot, int x, int y, support::Rgb colour,
                              int width)
    {
        // The rows run from y - cY + 1 to y, one cell height, and leave out the gap between lines.
        // Each match adds 1.
        int n = 0;
        for (int row = y - cY + 1; row <= y; ++row)
            for (int col = x; col < x + width; ++col)
                n += shot.at(col, row) == colour;
        return n;
    }

    void run() { file_request("Load Test"); }
    std::string chosen() const { return filereq_selection; }

    fs::path root_;
};

const support::Rgb kWhite{255, 255, 255}, kGrey{0xA8, 0xA8, 0xA8};

TEST_F(FileRequesterTest, ListsNamesInByteOrderWithDirectoriesMarked)
{
    // Byte order puts digits before capitals and capitals before small letters. Directories are
    // sorted in among the files: "sub" comes last here only because "s" follows "b".
    const fs::path dir = tree("mixed", {"b.pcx", "A1", "2.pcx", "Zed.lbm", ".hidden", "sub/"});
    propose(dir, "b", ".pcx");
    script("key enter\n");
    run();
    EXPECT_EQ(chosen(), (dir / "b.pcx").string()) << "the proposed file is the choice";

    const std::string shot = file("list.png");
    // The shot is taken before the click, so the choice cannot alter the colours, and with the
    // pointer in the corner, away from the list. It is saved beside the listed directory, not in
    // it.
    script("move 2 2\nwait 5\nshot " + shot + "\n" + click_line(3) + "key enter\n");
    propose(dir, "", "");
    run();
    EXPECT_EQ(chosen(), (dir / "b.pcx").string());
    EXPECT_STREQ(filereq_file, "b");
    EXPECT_STREQ(filereq_ext, ".pcx");
    EXPECT_EQ(filereq_flags, FILEREQ_DIRECTORY | FILEREQ_FILENAME | FILEREQ_EXTENSION);

    // "2.pcx", "A1", "Zed.lbm", "b.pcx" in grey, the directory "sub" in white,
    // nothing for the dot-file.
    const support::RgbImage image = read_png(shot);
    const int width = 8 * cX;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(pixels_of_line(image, line_x(), line_y(i), kGrey, width), 0) << "line " << i;
        EXPECT_EQ(pixels_of_line(image, line_x(), line_y(i), kWhite, width), 0) << "line " << i;
    }
    EXPECT_GT(pixels_of_line(image, line_x(), line_y(4), kWhite, width), 0);
    EXPECT_EQ(pixels_of_line(image, line_x(), line_y(4), kGrey, width), 0);
    EXPECT_EQ(pixels_of_line(image, line_x(), line_y(5), kGrey, width) +
                  pixels_of_line(image, line_x(), line_y(5), kWhite, width),
              0);
}

TEST_F(FileRequesterTest, SubdirectoryAndParent)
{
    const fs::path pics = tree("PICS", {"a.pcx", "SUB/"});
    tree("PICS/SUB", {"inner.pcx"});
    propose(pics, "", "");
    // The second click comes later than a double click's would.
    script(click_line(0) + "wait 600\n" + click_line(0) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (pics / "SUB" / "inner.pcx").string());

    propose(pics / "SUB", "", "");
    // Capital P is PARENT, while small p opens the path field, so the case of the key matters.
    script("key P\nwait 5\n" + click_line(1) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (pics / "a.pcx").string());

    // PARENT in the root keeps the root.
    propose("/", "", "");
    // The first Enter ends the file name field and the second accepts. The expected "/x.pcx" also
    // shows that no second slash is added after the root.
    script("key P\nwait 5\nkey f\nwait 5\ntype x.pcx\nkey enter\nwait 5\nkey enter\n");
    run();
    EXPECT_EQ(chosen(), "/x.pcx");
}

TEST_F(FileRequesterTest, DoubleClicks)
{
    // Two clicks on a file's line open it; two clicks far apart only choose it.
    const fs::path dir = tree("pair", {"a.pcx", "b.pcx"});
    propose(dir, "", "");
    // There is no Enter here: the double click itself has to end the dialog.
    script(click_line(1) + click_line(1));
    run();
    EXPECT_EQ(chosen(), (dir / "b.pcx").string());
    propose(dir, "", "");
    // If the slow pair counted as a double click, the dialog would end with a.pcx. The quick click
    // that follows is on another line, so it only moves the choice.
    script(click_line(0) + "wait 600\n" + click_line(0) + click_line(1) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (dir / "b.pcx").string());

    // A double click on a directory enters it, and its second click does not
    // go on into what the new list shows in that place.
    const fs::path outer = tree("outer", {"SUB/"});
    tree("outer/SUB", {"deeper/", "inner.pcx"});
    tree("outer/SUB/deeper", {"x.pcx", "y.pcx"});
    propose(outer, "", "");
    script(click_line(0) + click_line(0) + "wait 600\n" + click_line(1) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (outer / "SUB" / "inner.pcx").string());
}

TEST_F(FileRequesterTest, EscCancels)
{
    const fs::path dir = tree("esc", {"a.pcx"});
    propose(dir, "a", ".pcx");
    script("key esc\n");
    run();
    EXPECT_EQ(chosen(), "");
    EXPECT_STREQ(msg, "Load Test cancelled by request");
}

TEST_F(FileRequesterTest, ATypedPathReplacesTheProposedOneOrSaysItIsNoDirectory)
{
    const fs::path photos = tree("photos", {"cat.jpg"});
    const fs::path pictures = tree("pictures", {"dog.jpg"});
    support::ShownMessages messages;
    propose(pictures, "", "");
    // The first path is never created, so it raises the message. The second is typed into the same
    // dialog, which must still be usable afterwards.
    script("key p\ntype " + (root_ / "nothing").string() + "\nkey enter\nwait 5\n" +
           "key p\ntype " + photos.string() + "\nkey enter\nwait 5\n" + click_line(0) +
           "key enter\n");
    run();
    EXPECT_EQ(messages.shown(), "No such directory: " + (root_ / "nothing").string() + "\n");
    EXPECT_EQ(chosen(), (photos / "cat.jpg").string());
}

TEST_F(FileRequesterTest, KeysMoveTheFirstLineWithinTheList)
{
    std::vector<std::string> names;
    // The padding makes byte order equal number order; without it "f10" would sort before "f2".
    for (int i = 0; i < 25; ++i)
        names.push_back((i < 10 ? "f0" : "f") + std::to_string(i));
    const fs::path many = tree("many", names);
    const fs::path few = tree("few", {"x1", "x2", "x3"});
    // The list shows 10 lines, so with 25 names the first line shown can be at most 25 - 10 = 15.
    // Two page downs stop there instead of at 20, and End, two ups and a down give 15 - 2 + 1 =
    // 14. Three names fit whole and never scroll.
    struct Case {
        const fs::path& dir;
        const char* keys;
        const char* first_shown;
    } cases[] = {
        {many, "key end\nkey home\nkey pgdn\n", "f10"},
        {many, "key pgdn\nkey pgdn\n", "f15"},
        {many, "key end\nkey up\nkey up\nkey down\n", "f14"},
        {many, "key pgdn\nkey pgup\nkey down\n", "f01"},
        {few, "key end\nkey down\nkey pgdn\n", "x1"},
    };
    for (const Case& c : cases) {
        propose(c.dir, "", "");
        script(std::string(c.keys) + click_line(0) + "key enter\n");
        run();
        EXPECT_EQ(chosen(), (c.dir / c.first_shown).string()) << c.keys;
    }
}

TEST_F(FileRequesterTest, NewPatternRebuildsTheListAndEmptiesTheFileName)
{
    const fs::path dir = tree("pat", {"a.pcx", "b.lbm", "c.pcx", "D.PCX"});
    propose(dir, "old", ".txt");
    // "*.pcx" lists D.PCX, a.pcx and c.pcx: case is ignored.
    script("key s\nwait 5\ntype *.pcx\nkey enter\nwait 5\n" + click_line(2) + "key enter\n");
    run();
    EXPECT_STREQ(filereq_pattern, "*.pcx");
    EXPECT_EQ(chosen(), (dir / "c.pcx").string());

    // A path typed and nothing chosen: ACCEPT gives the directory alone.
    propose(dir, "old", ".txt");
    // Enter ends the path field with its text unchanged, and even that drops the proposed
    // "old.txt".
    script("key p\nwait 5\nkey enter\nwait 5\nkey enter\n");
    run();
    EXPECT_EQ(chosen(), dir.string() + "/");
    EXPECT_STREQ(filereq_file, "");
    EXPECT_EQ(filereq_flags, FILEREQ_DIRECTORY);
}

// The filter is a plain function pointer with no room for context, so its calls are recorded in a
// global that the test clears first.
std::vector<std::pair<std::string, uint8_t>> filtered;
uint8_t dotted_or_directory(const char* name, uint8_t attributes)
{
    filtered.emplace_back(name, attributes);
    // Bit 0x10 marks a directory. A non-zero result keeps the name in the list, so "README", with
    // neither dot nor bit, is hidden.
    return (attributes & 0x10) || std::strchr(name, '.');
}

TEST_F(FileRequesterTest, FilterToggleShowsWhatTheFilterHides)
{
    const fs::path dir = tree("filter", {"README", "a.pcx", "sub/"});
    filereq_filter = dotted_or_directory;
    filtered.clear();
    propose(dir, "", "");
    script(click_line(0) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (dir / "a.pcx").string()) << "README hidden";
    EXPECT_NE(std::find(filtered.begin(), filtered.end(), std::make_pair(std::string("sub"),
                                                                        uint8_t{0x10})),
              filtered.end());

    propose(dir, "", "");
    script("key F\nwait 5\n" + click_line(0) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (dir / "README").string()) << "listed with the filter off";

    propose(dir, "", "");
    script(click_line(0) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (dir / "a.pcx").string()) << "the filter is on again at every opening";
}

TEST_F(FileRequesterTest, AcceptWithNothingChosenAsksThenCancel)
{
    const fs::path dir = tree("mixed", {"a.pcx"});
    propose(dir, "", "");
    const std::string shot = file("accept.png");
    // Enter with no file brings up the message, the shot records it, the click at (5, 5) dismisses
    // it, and c cancels the dialog.
    script("key enter\nwait 5\nshot " + shot + "\n" + click(5, 5) + "wait 5\nkey c\n");
    run();
    EXPECT_STREQ(msg, "Load Test cancelled by request");

    // Callers format the title in msg itself.
    std::snprintf(msg, sizeof msg, "Load %s", "Import");
    script("key c\n");
    // The title and the cancel message share one buffer here, so the title has to survive the
    // writing of the message.
    file_request(msg);
    EXPECT_STREQ(msg, "Load Import cancelled by request");
    EXPECT_EQ(filereq_flags, 0);
    EXPECT_EQ(chosen(), "");
    const support::RgbImage image = read_png(shot);
    // The message box covers the centre of the screen. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(image.at(screenR.Xmax / 2, screenR.Ymax / 2), (support::Rgb{0xA8, 0, 0}))
        << "\"Select a file or select CANCEL\" on red";
}

TEST_F(FileRequesterTest, BlankLinesBelowTheListChooseNothing)
{
    // A click under the only name, then ACCEPT: still nothing to accept.
    const fs::path dir = tree("short", {"a.pcx"});
    propose(dir, "", "");
    const std::string shot = file("blank.png");
    script(click_line(2) + "key enter\nwait 5\nshot " + shot + "\n" + click(5, 5) +
           "wait 5\nkey c\n");
    run();
    EXPECT_EQ(chosen(), "");
    EXPECT_EQ(read_png(shot).at(screenR.Xmax / 2, screenR.Ymax / 2), (support::Rgb{0xA8, 0, 0}))
        << "\"Select a file or select CANCEL\" on red";

    tree("empty", {});
    propose(root_ / "empty", "", "");
    script(click_line(0) + "key enter\nwait 5\n" + click(5, 5) + "wait 5\nkey c\n");
    run();
    EXPECT_EQ(chosen(), "");
    EXPECT_STREQ(filereq_file, "");
}

TEST_F(FileRequesterTest, WithoutMemoryForTheNamesTheDialogStaysUsable)
{
    const fs::path dir = tree("names", {"a.pcx", "b.pcx"});
    propose(dir, "", "");
    const std::string shot = file("memory.png");
    // The first allocation of the dialog is the name records' array.
    script("wait 5\nshot " + shot + "\n" + click(5, 5) +
           "wait 5\nkey f\nwait 5\ntype b.pcx\nkey enter\nwait 5\nkey enter\n");
    {
        // The block limits the failing allocator to run(), and failed() proves that the failure
        // really happened. With no list to click, the script types the name instead.
        FailingAllocator failing(0);
        run();
        EXPECT_TRUE(failing.failed());
    }
    EXPECT_EQ(read_png(shot).at(screenR.Xmax / 2, screenR.Ymax / 2), (support::Rgb{0xA8, 0, 0}))
        << "\"No memory for 2 File name array.\" on red";
    EXPECT_EQ(chosen(), (dir / "b.pcx").string());
}

TEST_F(FileRequesterTest, EmptyDirectoryAndDriveKeyMeanTheWorkingDirectory)
{
    const fs::path here = tree("here", {"2.pcx", "9.pcx"});
    const fs::path elsewhere = tree("elsewhere", {"other.pcx"});
    // The working directory belongs to the whole process and must be restored before the scratch
    // tree is removed. The checks are EXPECT rather than ASSERT, so a failed one still reaches the
    // restoring line.
    const fs::path saved = fs::current_path();
    fs::current_path(here);

    propose("", "", "");
    script(click_line(1) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (here / "9.pcx").string());

    propose(elsewhere, "", "");
    script("key d\nwait 5\ntype x\nkey enter\nwait 5\n" + click_line(0) + "key enter\n");
    run();
    EXPECT_EQ(chosen(), (here / "2.pcx").string());
    EXPECT_STREQ(filereq_drive, "");
    fs::current_path(saved);
}

}  // namespace
