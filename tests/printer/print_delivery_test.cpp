// Handing a print on: to a file, a device or CUPS (a fake lp on PATH), only
// when it is whole; aborted or failed prints leave nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/printer/delivery.h"
#include "platform/printer/printer_kit.h"
#include "printer/rendered_pages.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Two RGB triples, black at index 0 and white at 1, the only two values Checks returns for pixels
// of the window.
const uint8_t kPalette[] = {0, 0, 0, 255, 255, 255};

int16_t Checks(int16_t x, int16_t y) { return static_cast<int16_t>((x + y) % 2); }

// A scratch directory that is also PATH's first entry and TMPDIR while the
// test runs, so that a fake lp is found and spools can be counted.
class PrintDelivery : public ::testing::Test {
protected:
    // The old PATH stays behind the scratch bin directory, so the fake lp wins while the shell
    // script's own tools, such as cp, are still found.
    void SetUp() override {
        old_path_ = std::getenv("PATH");
        const char* tmp = std::getenv("TMPDIR");
        old_tmp_ = tmp ? tmp : "";
        fs::create_directory(bin());
        fs::create_directory(spools());
        setenv("PATH", (bin() + ":" + old_path_).c_str(), 1);
        setenv("TMPDIR", spools().c_str(), 1);
        perr_clear();
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        // An empty saved value stands for a TMPDIR that was not set, so the variable is removed
        // again instead of being left empty.
        if (old_tmp_.empty()) unsetenv("TMPDIR");
        else setenv("TMPDIR", old_tmp_.c_str(), 1);
        perr_clear();
    }
    std::string bin() const { return dir_.file("bin"); }
    std::string spools() const { return dir_.file("spools"); }

    // An lp that records its arguments one a line and a copy of its last one.
    void FakeLp(const std::string& ending) {
        const std::string path = bin() + "/lp";
        // The empty for loop leaves the last argument, the spool file, in $last. It is copied
        // before the ending runs, so the copy outlives the spool's removal, and the ending alone
        // decides how this lp finishes.
        dir_.write("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + dir_.file("lp-args") +
                                 "\nfor last; do :; done\ncp \"$last\" " + dir_.file("lp-spool") + "\n" + ending);
        // Without the execute bit the PATH search would not run the script.
        chmod(path.c_str(), 0755);
    }

    void UseTable(const std::string& lpt1, const std::string& network = "cups:office",
                  const std::string& lpt2 = "cups:") {
        // Each call writes t.pdt anew with a single printer and then selects it, so a test can
        // change its targets halfway through. The ASSERTs leave only this helper; the calling test
        // goes on.
        ASSERT_EQ(pset_pdt(dir_.write("t.pdt", "[table]\nformat = 1\ncurrent = 1\n[printer]\nname = P\n"
                                               "model = R\nlanguage = pdf\nmedia = A4\nmargins = 10mm\n"
                                               "res = 30x30 60x60 75x75\nlpt1 = " + lpt1 + "\nlpt2 = " + lpt2 +
                                               "\nnetwork = " + network + "\n").c_str()), 0);
        ASSERT_EQ(pr_select(0), 0);
    }

    // One page of 20 x 20 pixels with a title; the results of prt_win and pr_close.
    std::pair<int16_t, int16_t> PrintPage(int16_t how, const char* port, PrinterStatusCallback status = nullptr) {
        pset_io(how);
        // -2 marks a step that was not reached: {-2, -2} means the port did not open, and a second
        // value of -2 alone means prt_win failed and pr_close was not called. A -1 in second is
        // therefore an error from pr_close itself.
        if (pr_open(port) != 0) return {-2, -2};
        pset_res(0);
        pset_rgb(2, 0, kPalette);
        pset_scl(100, 100);
        pset_pxl(Checks);
        pset_cksts(status);
        // The corners are inclusive, so 0 to 19 gives 20 pixels each way.
        const int16_t printed = prt_win(0, 0, 19, 19);
        if (printed != 0) return {printed, -2};
        // The line follows the image on the page, and the CUPS test expects the same text as the
        // job title after -t.
        pwrt_ln("meadow.lbm Gridded Source");
        pg_eject();
        return {printed, pr_close()};
    }

    size_t SpoolCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(spools()), fs::directory_iterator()));
    }

    support::TempDir dir_;
    std::string old_path_, old_tmp_;
};

TEST_F(PrintDelivery, FileTargetsGetTimeFieldsHomeAndTheCurrentDirectory) {
    const std::string home = dir_.file("home");
    fs::create_directory(home);
    const char* old_home = std::getenv("HOME");
    const std::string kept_home = old_home ? old_home : "";
    setenv("HOME", home.c_str(), 1);
    UseTable("file:~/chart-%Y.pdf", "file:relative.pdf", "file:" + dir_.file("missing/dir/x.pdf"));
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    EXPECT_EQ(PrintPage(1, "LPT1").second, 0);
    const std::string dated = home + "/chart-" + std::to_string(1900 + when.tm_year) + ".pdf";
    EXPECT_EQ(printer_test::Run("/usr/bin/pdfinfo", {dated}).status, 0) << dated;

    const fs::path previous = fs::current_path();
    fs::current_path(home);
    // Mode 3 takes the table's network target whatever port is named: LPT2's own entry points into
    // a missing directory, yet this print succeeds.
    EXPECT_EQ(PrintPage(3, "LPT2").second, 0);  // network: relative to the current directory
    // The working directory belongs to the whole process, so it is put back before later checks
    // and tests run.
    fs::current_path(previous);
    EXPECT_EQ(printer_test::Run("/usr/bin/pdfinfo", {home + "/relative.pdf"}).status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 2);  // no spool left

    // A directory that is not there: the port cannot be opened.
    EXPECT_EQ(PrintPage(1, "LPT2").first, -2);
    EXPECT_EQ(perr_query(), 3);
    EXPECT_STREQ(perr_msg(), "Printer IO error");
    setenv("HOME", kept_home.c_str(), 1);
}

TEST_F(PrintDelivery, ReadOnlyTargetDirectoryIsAnIoError) {
    // Run as someone the directory's permissions bind (root is not).
    fs::permissions(dir_.path(), fs::perms(0755));
    const std::string target = dir_.file("locked");
    fs::create_directory(target);
    fs::permissions(target, fs::perms(0555));
    UseTable("file:" + target + "/chart.pdf");
    // Runs in the child process of EXPECT_EXIT, so the dropped rights do not reach the other
    // tests. Exit code 98 means the rights could not be dropped, 99 that the print was accepted or
    // gave another message; otherwise the code is the printer error itself, expected to be 3.
    auto print_as_nobody = [this] {
        // The group goes first, because after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
        const bool refused = PrintPage(1, "LPT1").first == -2;
        _exit(refused && std::string(perr_msg()) == "Printer IO error" ? perr_query() : 99);
    };
    EXPECT_EXIT(print_as_nobody(), ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(PrintDelivery, DevicesGetTheWholeFileOrTheirError) {
    // An ordinary empty file plays the device, so what was sent to it can be read back.
    const std::string device = dir_.write("device", "");
    UseTable("dev:" + device, "dev:/dev/full", "dev:" + dir_.file("no-such-device"));
    EXPECT_EQ(PrintPage(1, "LPT1").second, 0);
    EXPECT_EQ(printer_test::Run("/usr/bin/pdfinfo", {device}).status, 0);
    EXPECT_EQ(printer_test::ReadBytes(device).rfind("%PDF-1.4\n", 0), 0u);

    // /dev/full opens normally but fails each write with "no space left", which must be reported
    // as out of paper. The failure comes from pr_close, when the finished file is sent.
    EXPECT_EQ(PrintPage(3, "LPT1").second, -1);
    EXPECT_EQ(perr_query(), 1);
    EXPECT_STREQ(perr_msg(), "Printer out of paper");
    perr_clear();
    // A missing device also shows up only at pr_close (-1), unlike a file target in a missing
    // directory, which pr_open refuses (-2).
    EXPECT_EQ(PrintPage(1, "LPT2").second, -1);
    EXPECT_EQ(perr_query(), 3);
    EXPECT_FALSE(fs::exists(dir_.file("no-such-device")));  // a device is not made up
    EXPECT_EQ(SpoolCount(), 0u);
}

TEST_F(PrintDelivery, ASpoolWithoutATemporaryDirectoryIsAnIoError) {
    // A TMPDIR that is not there: the port cannot be opened (and the
    // program goes on).
    const std::string device = dir_.write("device", "");
    UseTable("dev:" + device);
    setenv("TMPDIR", dir_.file("no-such-directory").c_str(), 1);
    EXPECT_EQ(PrintPage(1, "LPT1").first, -2);
    EXPECT_EQ(perr_query(), 3);
    EXPECT_TRUE(fs::is_empty(device));
}

TEST_F(PrintDelivery, CupsGetsTheFinishedFileFromLp) {
    FakeLp("exit 0\n");
    UseTable("file:" + dir_.file("unused.pdf"));
    EXPECT_EQ(PrintPage(3, "LPT1"), std::make_pair(int16_t{0}, int16_t{0}));
    const std::string args = printer_test::ReadBytes(dir_.file("lp-args"));
    // Cuts out the path between "--\n" and the final newline: 3 characters are skipped in front,
    // and the length drops those 3 and the newline. For "--\n/a\n", 6 characters long, that is
    // substr(3, 2), or "/a".
    const std::string spool = args.substr(args.rfind("--\n") + 3, args.size() - args.rfind("--\n") - 4);
    EXPECT_EQ(args, "-d\noffice\n-t\nmeadow.lbm Gridded Source\n--\n" + spool + "\n");
    EXPECT_EQ(fs::path(spool).parent_path(), fs::path(spools()));
    EXPECT_FALSE(fs::exists(spool));  // removed once lp has it
    EXPECT_EQ(printer_test::PdfPages(dir_.file("lp-spool")), 1);

    // Local printing to the default destination: no -d.
    UseTable("cups:");
    EXPECT_EQ(PrintPage(1, "LPT1").second, 0);
    EXPECT_EQ(printer_test::ReadBytes(dir_.file("lp-args")).rfind("-t\nmeadow.lbm Gridded Source\n--\n", 0), 0u);
    EXPECT_FALSE(fs::exists(dir_.file("unused.pdf")));
    EXPECT_EQ(SpoolCount(), 0u);
}

TEST_F(PrintDelivery, FailingLpIsAnIoErrorWithItsMessage) {
    // What lp writes to stderr has to come back through perr_detail without its newline.
    FakeLp("echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    UseTable("cups:nowhere");
    EXPECT_EQ(PrintPage(1, "LPT1").second, -1);
    EXPECT_EQ(perr_query(), 3);
    EXPECT_STREQ(perr_msg(), "Printer IO error");
    EXPECT_STREQ(perr_detail(), "lp: The printer or class does not exist.");
    EXPECT_EQ(SpoolCount(), 0u);
}

TEST_F(PrintDelivery, HangingLpTimesOut) {
    // exec lets sleep take over the shell's process, so the program being waited for is the one
    // that hangs, far beyond the 200 ms limit.
    FakeLp("exec sleep 30\n");
    const std::string file = dir_.write("job.pdf", "%PDF");
    std::string message;
    EXPECT_EQ(printer::SubmitToCups("q", "t", file, std::chrono::milliseconds(200), message), 2);
    EXPECT_FALSE(message.empty());
    // The recorded arguments prove that lp had started, so the result is a timeout and not a
    // failure to launch.
    EXPECT_TRUE(fs::exists(dir_.file("lp-args")));
}

int16_t AbortAtSecondBand() {
    int32_t done = 0, total = 0;
    pqry_bands(&done, &total);
    // Returning 0 lets printing go on; the print is stopped once two bands are done, while a third
    // is still due.
    if (done < 2) return 0;
    pg_eject();  // as the program does on "Yes, stop"
    return -1;
}

TEST_F(PrintDelivery, AbortedPrintLeavesNothing) {
    FakeLp("exit 0\n");
    const std::string target = dir_.file("chart.pdf");
    UseTable("file:" + target, "cups:office");
    // Mode 1 would deliver to the file and mode 3 to lp, so both routes are aborted once.
    for (const int16_t how : {1, 3}) {
        SCOPED_TRACE(how);
        pset_io(how);
        ASSERT_EQ(pr_open("LPT1"), 0);
        // At 800 % the 20 rows become 160 dots, which bands of 64 rows split into 64, 64 and 32.
        pset_res(2);  // 75 dpi: 20 x 20 pixels at 800 % are three bands
        pset_rgb(2, 0, kPalette);
        pset_scl(800, 800);
        pset_pxl(Checks);
        pset_cksts(AbortAtSecondBand);
        EXPECT_NE(prt_win(0, 0, 19, 19), 0);
        EXPECT_EQ(perr_query(), 0);  // an abort is no error
        int32_t done = 0, total = 0;
        pqry_bands(&done, &total);
        EXPECT_EQ(done, 2);
        EXPECT_EQ(total, 3);
        EXPECT_NE(pr_close(), 0);  // nothing left to close
        perr_clear();
    }
    EXPECT_FALSE(fs::exists(target));
    // The fake lp writes this file whenever it runs, so its absence shows that lp was not called.
    EXPECT_FALSE(fs::exists(dir_.file("lp-args")));
    EXPECT_EQ(SpoolCount(), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 3);  // bin, spools, t.pdt
}

}  // namespace
