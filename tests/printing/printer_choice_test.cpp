// Choosing the table file and the printer as the user does it: the table
// file requester, the printer list, and what a choice (or none) does to the
// table and to the connection and port answers.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "print_session.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;

// The tags first and second name the files these printers would print to. The printer names matter
// for the clicks, since the width of the list follows its longest line.
const TestPrinter kFirst{"First printer", "first"};
const TestPrinter kSecond{"The second printer", "second"};
// Must equal the length of the longest line in the list, here 18 against 15 for "Default printer".
// list_line() derives the width of the centred panel from it, so a renamed printer needs a new
// value or the clicks shift sideways.
const int kLongest = 18;  // "The second printer"

class PrinterChoiceTest : public PrintTest {};

// The answers belong to the printer they were given for, so a new choice puts both back to -1, the
// value at which the next print asks again.
TEST_F(PrinterChoiceTest, ChoosingAPrinterStoresItInTheTableAndResetsTheAnswers) {
    const std::string table = write_table({kFirst, kSecond}, 1);
    const std::string before = read_text_file(table);
    connection_answer = 1;
    port_answer = 0;
    script("key enter\n" + list_line(2, kLongest));
    EXPECT_EQ(select_printer(), 0);
    EXPECT_EQ(connection_answer, -1);
    EXPECT_EQ(port_answer, -1);
    EXPECT_EQ(pdt_pcur(), 2);
    std::string expected = before;
    // Both strings have 11 characters, and find() stops at the first match, which is in the
    // [table] section at the top. The rest of the file is thus compared byte for byte.
    expected.replace(expected.find("current = 1"), 11, "current = 2");
    EXPECT_EQ(read_text_file(table), expected) << "only the current line changes";
    // Gives a pending kit error the chance to be shown, so that the empty text below also proves
    // none was left behind.
    AHprint_error();
    EXPECT_EQ(shown(), "");
}

TEST_F(PrinterChoiceTest, DefaultPrinterKeepsTheCurrentOneAndIsRefusedWithoutOne) {
    const struct {
        int current;
        uint8_t status;
        const char* shown;
    } cases[] = {{2, 0, ""}, {0, 255, "Print error 9 -- PDT has no installed printer\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        const std::string table = write_table({kFirst, kSecond}, c.current);
        const std::string before = read_text_file(table);
        script("key enter\n" + list_line(0, kLongest));
        EXPECT_EQ(select_printer(), c.status);
        AHprint_error();
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(read_text_file(table), before);
        EXPECT_EQ(connection_answer, -1);
    }
}

// Leaving the list is told apart from a failure: the status is not 0, yet no error is left to
// report.
TEST_F(PrinterChoiceTest, ClosingTheListChangesAndReportsNothing) {
    const char* closings[] = {"key Esc\n", "click 5 470\n"};
    for (const char* closing : closings) {
        SCOPED_TRACE(closing);
        const std::string table = write_table({kFirst, kSecond}, 1);
        const std::string before = read_text_file(table);
        // Neither value is -1 and the two differ, so both a reset and a mix-up of the answers
        // would show.
        connection_answer = 0;
        port_answer = 1;
        script("key enter\n" + std::string(closing));
        EXPECT_NE(select_printer(), 0);
        AHprint_error();
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(read_text_file(table), before);
        EXPECT_EQ(connection_answer, 0);
        EXPECT_EQ(port_answer, 1);
    }
}

TEST_F(PrinterChoiceTest, TheFirstChoiceProposesBdPdtInTheCurrentDirectory) {
    const fs::path previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back at the end. The checks
    // in between are EXPECTs, which do not return early and so cannot skip that.
    fs::current_path(dir_.path());
    write_table({kFirst, kSecond}, 0, "bd.pdt");
    // Has to come after write_table(), which fills pdt_path. Only with an empty path must the
    // requester propose a name itself.
    pdt_path[0] = 0;
    script("key enter\n" + list_line(1, kLongest));
    EXPECT_EQ(select_printer(), 0);
    // The directory is made canonical because the scratch path may run through a symbolic link,
    // while the system reports the working directory with links resolved.
    EXPECT_EQ(fs::path(pdt_path), fs::canonical(dir_.path()) / "bd.pdt");
    EXPECT_EQ(pdt_pcur(), 1);
    fs::current_path(previous);
}

// A file is listed when its name ends in .pdt in upper, lower or mixed case: "pdt" lacks the dot
// and "a.pdt.bak" ends otherwise. A directory needs no extension, but "." is left out.
TEST_F(PrinterChoiceTest, TheRequesterListsTablesInAnyCase) {
    const struct {
        const char* name;
        uint8_t attributes;
        uint8_t listed;
    } cases[] = {{"bd.pdt", 0, 1},   {"OLD.PDT", 0, 1}, {"mine.Pdt", 0, 1}, {"chart.pdf", 0, 0},
                 {"pdt", 0, 0},      {"a.pdt.bak", 0, 0}, {"tables", kAttrDirectory, 1},
                 {".", kAttrDirectory, 0}};
    for (const auto& c : cases) EXPECT_EQ(pdt_file_filter(c.name, c.attributes), c.listed) << c.name;
}

// Every way a table can stand in the way of a choice, as the user meets it:
// the kit's error and message once, and the table as it was.
TEST_F(PrinterChoiceTest, EveryKindOfBadTableIsReportedAndLeftAsItWas) {
    // An exit code of the child that differs from 0 and 1, with which it reports the outcome of
    // the choice.
    constexpr int kCannotDropPrivileges = 77;
    // What is set up around the table: kNone leaves the fault to the text or the path itself,
    // while the other two take a valid table and make storing the choice fail.
    enum class Fault { kNone, kFullDisk, kReadOnlyDirectory };
    const std::string good = "[table]\nformat = 1\ncurrent = 1\n\n[printer]\nname = P\nmodel = G\nlanguage = ps\n"
                             "res = 1x1 2x2 3x3\n\n[printer]\nname = Q\nmodel = K\nlanguage = pdf\nres = 1x1 2x2 3x3\n";
    // A null place means bd.pdt in the scratch directory. In shown, {path} stands for the table's
    // path, known only once the case runs.
    const struct {
        const char* name;
        std::string text;  // of the table file, when there is one
        std::function<std::string(const support::TempDir&)> place;  // where the table is: its path
        Fault fault;
        const char* shown;
    } cases[] = {
        {"missing", "", [](const support::TempDir& d) { return d.file("none.pdt"); }, Fault::kNone,
         "Print error 6 -- PDT not found\n"},
        {"a directory", "", [](const support::TempDir& d) {
             fs::create_directory(d.path() / "dir.pdt");
             return d.file("dir.pdt");
         }, Fault::kNone, "Print error 7 -- PDT not valid\n{path}: the table is empty\n"},  // it reads as no text at all
        {"under a file", "", [](const support::TempDir& d) { return d.write("plain", "x") + "/bd.pdt"; },
         Fault::kNone, "Print error 6 -- PDT not found\n"},
        {"empty", "", nullptr, Fault::kNone, "Print error 7 -- PDT not valid\n{path}: the table is empty\n"},
        {"not text", std::string("\0\xFF\x01[table]", 10), nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 1: a NUL byte\n"},
        {"a NUL byte in a path", good + "lpt1 = file:/tmp/a" + std::string(1, '\0') + "b.pdf\n", nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 16: a NUL byte\n"},
        {"an unknown key", good + "colour = 1\n", nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 16: unknown key 'colour'\n"},
        {"a misspelt key", "[table]\nformat = 1\n\n[printer]\nname = P\nmodle = G\n", nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 6: unknown key 'modle'\n"},
        {"a bad value", "[table]\nformat = 1\n[printer]\nname = P\nmodel = Z\n", nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 5: bad model 'Z'\n"},
        {"a key given twice", good + "name = R\n", nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 16: 'name' given twice\n"},
        {"a printer without res", "[table]\nformat = 1\n[printer]\nname = P\nmodel = G\nlanguage = ps\n", nullptr,
         Fault::kNone, "Print error 7 -- PDT not valid\n{path} line 3: the printer has no 'res'\n"},
        {"no format", good.substr(good.find("[printer]")), nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path}: no 'format = 1' in a [table] section\n"},
        {"a key before any section", "current = 1\n" + good, nullptr, Fault::kNone,
         "Print error 7 -- PDT not valid\n{path} line 1: 'current' before any section\n"},
        {"a current printer past the last", "[table]\nformat = 1\ncurrent = 3\n" + good.substr(good.find("[printer]")),
         nullptr, Fault::kNone, "Print error 7 -- PDT not valid\n{path}: current printer 3 of 2\n"},
        {"no printers", "[table]\nformat = 1\n", nullptr, Fault::kNone, "Print error 9 -- PDT has no installed printer\n"},
        {"a full disk", good, nullptr, Fault::kFullDisk,
         "Print error 21 -- Unspecified disk error\nCannot write {path}: File too large\n"},
        {"a read-only directory", good, [](const support::TempDir& d) {
             // A directory of its own, so that taking away write permission leaves the scratch
             // directory around it writable.
             fs::create_directory(d.path() / "shelf");
             return (d.path() / "shelf" / "bd.pdt").string();
         }, Fault::kReadOnlyDirectory,
         "Print error 19 -- Attempt to write to write-protected disk\nCannot write {path}: Permission denied\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const support::TempDir dir;
        const std::string path = c.place ? c.place(dir) : dir.file("bd.pdt");
        // Empty text with a place writes nothing, as the place has made whatever should be there;
        // empty text without one makes an empty file. Binary mode keeps the bytes as given, and
        // the temporary stream is closed at the end of the statement, before the table is read.
        if (!c.text.empty() || !c.place) std::ofstream(path, std::ios::binary) << c.text;
        if (c.fault == Fault::kReadOnlyDirectory) {
            // Lets the child enter the scratch directory after it has become another user.
            fs::permissions(dir.path(), fs::perms(0755));
            fs::permissions(path, fs::perms(0666));  // only the directory stands in the way
            // 0555 still allows entering and listing but not adding or renaming entries. As the
            // file itself is writable, the expected refusal can come only from a store that needs
            // a new entry beside it.
            fs::permissions(fs::path(path).parent_path(), fs::perms(0555));
        }
        // pset_pdt() is not called here, unlike in write_table(), so the test itself never hands
        // the table to the kit.
        std::snprintf(pdt_path, sizeof pdt_path, "%s", path.c_str());
        // The requester proposes the table; where it is whole, the list comes and the second printer is chosen.
        script("key enter\n" + list_line(2, 15));
        uint8_t status = 0;
        if (c.fault == Fault::kReadOnlyDirectory) {
            // Permissions do not bind root: the choice is made by an ordinary user in a child.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The group goes first, because after setuid() the process may no longer change
                // it.
                if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(kCannotDropPrivileges);
                const uint8_t chosen = select_printer();
                AHprint_error();
                // _exit() leaves without running destructors or exit handlers, so the child
                // neither removes the parent's scratch directory nor goes on with the tests.
                _exit(chosen == 255 ? 0 : 1);
            }
            int exit_status = 0;
            ASSERT_EQ(waitpid(child, &exit_status, 0), child);
            ASSERT_TRUE(WIFEXITED(exit_status));
            // The skip ends the whole test, not just this case; as this case is the last, no other
            // is lost.
            if (WEXITSTATUS(exit_status) == kCannotDropPrivileges) GTEST_SKIP() << "root could not become another user";
            EXPECT_EQ(WEXITSTATUS(exit_status), 0) << "the choice was refused";
            // The child's exit code 0 already means that it got 255, so the check shared by all
            // cases can run on this value.
            status = 255;
            // Entries can be removed from a directory only while it is writable, so this comes
            // before the scratch directory is cleaned up.
            fs::permissions(fs::path(path).parent_path(), fs::perms(0755));
        } else if (c.fault == Fault::kFullDisk) {
            rlimit saved;
            getrlimit(RLIMIT_FSIZE, &saved);
            rlimit small = saved;
            // Only the soft limit is lowered, as an ordinary process may raise it again up to the
            // hard one. Writing past 20 bytes then fails with "File too large".
            small.rlim_cur = 20;  // less than the table
            // By default this signal ends the process when the limit is passed; ignored, it lets
            // the write return an error instead.
            const auto previous = signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            status = select_printer();
            // The limit holds for every regular file the process writes, so it is lifted before
            // the message is put out.
            setrlimit(RLIMIT_FSIZE, &saved);
            signal(SIGXFSZ, previous);
            AHprint_error();
        } else {
            status = select_printer();
            AHprint_error();
        }
        EXPECT_EQ(status, 255);
        // With the table's path where the message names it.
        std::string expected = c.shown;
        // Each expected text has at most one {path}, 6 characters long; those for error 6 and
        // error 9 have none and stay as they are.
        if (const size_t at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, path);
        EXPECT_EQ(shown(), expected);
        if (!c.text.empty()) {
            EXPECT_EQ(read_text_file(path), c.text) << "the table is left as it was";
            // Counts the entries beside the table: 1 is the table alone, so a half-written copy
            // left by a failed store would make it 2.
            EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1) << "no temporary left";
        }
    }
}

// A question is asked only when its answers lead to different places: the
// answers scripted are the questions expected, each leading away from where
// an unasked question would go (a question asked with no answer scripted
// ends the test's process when the script runs dry).
TEST_F(PrinterChoiceTest, QuestionsAreAskedOnlyWhenTheirAnswersLeadApart) {
    const std::string network = answer("How is the printer connected?", "Network", "Local", 0);
    const std::string local = answer("How is the printer connected?", "Network", "Local", 1);
    const std::string lpt2 = answer("Which printer port shall we use?", "LPT1", "LPT2", 1);
    // The letters and words are file names, and equal names mean the same place. In the case a, b,
    // a, Network and LPT1 both lead to a, so only Local followed by LPT2 reaches b and proves that
    // both questions were asked.
    const struct {
        const char *lpt1, *lpt2, *network;
        std::string answers;
        const char* printed;
    } cases[] = {
        {"one", "one", "one", "", "one"},            // one target: nothing asked
        {"local", "local", "net", network, "net"},   // the connection only
        {"local", "local", "net", local, "local"},
        {"a", "b", "a", local + lpt2, "b"},          // both
        {"a", "b", "", lpt2, "b"},                   // no network: the port only
        {"", "b", "", "", "b"},                      // one port leads somewhere
    };
    _metaPort* port = image_port(20, 20, [](int, int) { return 2; });
    _palData palette[16] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lpt1) + " " + c.lpt2 + " " + c.network);
        // The current printer is set, so the print goes straight to the questions without the
        // requester or the list.
        std::string text = "[table]\nformat = 1\ncurrent = 1\n[printer]\nname = Targets\nmodel = R\nlanguage = pdf\nres = 50x50 50x50 50x50\n";
        // An empty name leaves the key in the table with no value, which stands for a connection
        // that leads nowhere.
        const auto target = [&](const char* name) { return *name ? "file:" + file(std::string(name) + ".pdf") : ""; };
        text += "lpt1 = " + target(c.lpt1) + "\nlpt2 = " + target(c.lpt2) + "\nnetwork = " + target(c.network) + "\n";
        std::snprintf(pdt_path, sizeof pdt_path, "%s", dir_.write("targets.pdt", text).c_str());
        pset_pdt(pdt_path);
        // Answers outlast a print, so without this the second and later cases could go through on
        // those of the case before.
        connection_answer = port_answer = -1;
        script(c.answers);
        ASSERT_EQ(print_port(port, "Targets", 0, palette, 16), 0) << shown();
        const std::string printed = file(std::string(c.printed) + ".pdf");
        EXPECT_EQ(shown(), written_note(printed));
        EXPECT_EQ(pdf_pages(printed), 1);
        // Several cases print to the same file, b.pdf among them, so a file left here could let a
        // later case pass without having printed.
        fs::remove(printed);
    }
}

}  // namespace
