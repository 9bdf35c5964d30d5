// Errors while graphics are off go to the text screen: printed on standard
// output, acknowledged with the spacebar on the terminal.
#include "toolkit/message.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/failing_allocator.h"

namespace {

const std::string kSpacebar = "\n\nPress the spacebar to continue";

// Standard input replaced for the length of a test.
class StandardInput {
public:
    explicit StandardInput(int fd) : saved_(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
    ~StandardInput() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
    }

private:
    int saved_;
};

std::string error_output(void (*report)(const char*), const char* text) {
    testing::internal::CaptureStdout();
    report(text);
    return testing::internal::GetCapturedStdout();
}

TEST(MessageTextScreen, WithoutATerminalTheErrorIsPrintedAndDoesNotWait) {
    int null_input = open("/dev/null", O_RDONLY);
    ASSERT_GE(null_input, 0);
    StandardInput input(null_input);
    close(null_input);
    EXPECT_EQ(error_output(show_err, "Disk full"), "\n\n\nDisk full" + kSpacebar);
    EXPECT_EQ(error_output(mem_err, "a Text header"),
              "\n\n\nNo memory for a Text header.  Close a window, if possible." + kSpacebar);
    EXPECT_EQ(text_screen_key(), -1);
}

TEST(MessageTextScreen, OnATerminalTheErrorWaitsForTheSpacebar) {
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before;
    tcgetattr(slave, &before);
    StandardInput input(slave);
    ASSERT_EQ(write(master, "xy z", 4), 4);
    EXPECT_EQ(error_output(show_err, "Printer not ready"), "\n\n\nPrinter not ready" + kSpacebar);
    // The keys up to the space were taken, the rest are still there.
    EXPECT_EQ(text_screen_key(), 'z');
    termios after;
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);  // the terminal's modes come back
    close(slave);
    close(master);
}

TEST(MessageTextScreen, NoPanelWithoutGraphics) {
    Window* panel = nullptr;
    EXPECT_EQ(set_message_panel(&panel, 4, "text", 0, 0, 0), 1);
    EXPECT_EQ(panel, nullptr);
}

TEST(MessageTextScreen, OutOfMemoryForTheMessageItself) {
    FailingAllocator memory(0);
    testing::internal::CaptureStdout();
    mem_err("anything");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Completely out of memory!\n");
}

}  // namespace
