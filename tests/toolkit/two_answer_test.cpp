// Two-answer questions: the blue panel with its two buttons, and the
// text-screen fallback on a terminal.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "toolkit/two_answer.h"

namespace {

// Asks two-answer questions in both ways: on the graphics panel with scripted clicks, and in a
// child process on a pseudo-terminal with metastatus at 0. Panel tests work out with layout where
// the buttons will be and queue the whole script before asking, since the query returns only once
// it has an answer. In the terminal test the parent plays the user on the master side, and the
// child hands its answer back as its exit status.
class TwoAnswerTest : public DialogTest {
protected:
    // Where a one-line question's panel puts its buttons' texts.
    struct Layout {
        _rect frame;
        int first_x, second_x, y;
    };
    static Layout layout(const char* question, const char* answer0, const char* answer1)
    {
        const int min_width = StringWidth(answer0) + StringWidth(answer1) + 28;
        const int width = std::max(StringWidth(question) + 10, min_width);
        // Three text rows plus 10: with a cY of 16 the panel is 58 high. Its width is the larger
        // of what the question and the two answers need.
        const int height = 2 * cY + cY + 10;
        const int left = (screenR.Xmax - width) / 2, top = (screenR.Ymax - height) / 2;
        Layout l;
        SetRect(&l.frame, left, top, left + width + 1, top + height + 1);
        l.y = l.frame.Ymax - 6;
        l.first_x = l.frame.Xmin + 10;
        // The second text is placed from the right edge, so its start depends on its own width.
        l.second_x = l.frame.Xmax - StringWidth(answer1) - 10;
        return l;
    }
};

TEST_F(TwoAnswerTest, ClickingAButtonAnswersAndKeysDoNothing)
{
    const char* q = "Replace the file?";
    const Layout l = layout(q, " LBM ", " PCX ");
    // Read before the panel opens, to compare with once it has closed.
    const int32_t under = pixel(l.frame.Xmin + 20, l.frame.Ymin + 5);

    // The keys come before the click and must be ignored: the 1 expected below belongs to the
    // click on the second button.
    script("wait 5\nkey 0\nkey enter\nwait 5\n" + click(l.second_x + cX, l.y - cY / 2));
    EXPECT_EQ(two_answer_query(q, " LBM ", " PCX "), 1);
    EXPECT_EQ(pixel(l.frame.Xmin + 20, l.frame.Ymin + 5), under) << "the panel is gone";

    script("wait 5\n" + click(l.first_x + cX, l.y - cY / 2));
    EXPECT_EQ(two_answer_query(q, " LBM ", " PCX "), 0);
}

TEST_F(TwoAnswerTest, EscTakesTheFirstAnswer)
{
    const char* q = "Replace the file?";
    const Layout l = layout(q, "No, don't replace", "Yes, replace it");
    const int32_t under = pixel(l.frame.Xmin + 20, l.frame.Ymin + 5);
    script("wait 5\nkey 1\nkey Esc\n" + click(l.second_x + cX, l.y - cY / 2));
    EXPECT_EQ(two_answer_query(q, "No, don't replace", "Yes, replace it"), 0);
    EXPECT_EQ(pixel(l.frame.Xmin + 20, l.frame.Ymin + 5), under) << "the panel is gone";
}

TEST_F(TwoAnswerTest, WideAnswersWidenThePanel)
{
    const char* q = "Replace?";
    const char* a0 = "No, don't replace";
    const char* a1 = "Yes, replace it";
    const int min_width = StringWidth(a0) + StringWidth(a1) + 28;
    // Makes sure that the answers, not the question, decide the width in this test.
    ASSERT_GT(min_width, StringWidth(q) + 10);
    const Layout l = layout(q, a0, a1);
    const std::string shot = file("panel.png");
    // The picture has to be taken before the click, which closes the panel.
    script("wait 5\nshot " + shot + "\n" + click(l.second_x + cX, l.y - cY / 2));
    EXPECT_EQ(two_answer_query(q, a0, a1), 1);

    // The panel's extent along the row through its middle.
    const support::RgbImage image = read_png(shot);
    const int row = (l.frame.Ymin + l.frame.Ymax) / 2;
    // Starting values outside the picture: the first pixel that is not black sets both, and an
    // all-black row gives a negative extent that fails the check below.
    int left = image.width, right = -1;
    for (int x = 0; x < image.width; ++x) {
        if (!(image.at(x, row) == support::Rgb{0, 0, 0})) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_GE(right - left + 1, min_width);
    EXPECT_LE(right - left + 1, min_width + 4);
    EXPECT_EQ(image.at((left + right) / 2, l.frame.Ymin + cY / 2 + 2), (support::Rgb{0, 0, 0xA8}))
        << "a blue panel";
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Reads the terminal's master side into all until part has appeared n times
// (or the other side has gone).
void read_until(int master, const std::string& part, size_t n, std::string& all)
{
    char buffer[256];
    // Counts over everything read so far, so a phrase split between two reads is still found. For
    // the same reason n is a total across calls, 2 for the second prompt.
    while (count(all, part) < n) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            return;
        all.append(buffer, static_cast<size_t>(got));
    }
}

// One key typed once a prompt has come so many times.
struct Step {
    std::string prompt;
    size_t times;
    const char* key;
};

// Asks the question in a child on a terminal of its own (graphics not
// running) and types the steps' keys; the answer, -1 when the child did not
// end with one. all receives what the terminal showed.
int ask_on_terminal(const char* question, const char* answer0, const char* answer1, const std::vector<Step>& steps,
                    std::string& all)
{
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        return -1;
    if (child == 0) {
        metastatus = 0;
        const uint8_t answer = two_answer_query(question, answer0, answer1);
        std::fflush(nullptr);
        _exit(10 + answer);
    }
    for (const Step& step : steps) {
        read_until(master, step.prompt, step.times, all);
        // A child that has answered already reads no more keys.
        [[maybe_unused]] const ssize_t typed = write(master, step.key, std::strlen(step.key));
    }
    int status = 0;
    waitpid(child, &status, 0);
    read_until(master, "never printed", 1, all);
    close(master);
    return WIFEXITED(status) && WEXITSTATUS(status) >= 10 ? WEXITSTATUS(status) - 10 : -1;
}

TEST(TwoAnswerFallback, AsksOnTheTerminalUntilZeroOrOne)
{
    std::string all;
    EXPECT_EQ(ask_on_terminal("Printer connected over a network?", "Local", "Network",
                              {{"to answer Network", 1, "x"}, {"to answer Network", 2, "1"}}, all),
              1);
    EXPECT_NE(all.find("Printer connected over a network?"), std::string::npos);
    EXPECT_EQ(count(all, "Press 0 (zero) to answer Local"), 2u) << "asked again after the x";
    EXPECT_EQ(count(all, "Press 1 (one) to answer Network"), 2u);
}

TEST(TwoAnswerFallback, EscOnTheTerminalTakesTheFirstAnswer)
{
    // Were Esc not taken, the prompts would come again and the 1 answer.
    std::string all;
    EXPECT_EQ(ask_on_terminal("Stop printing?", "Yes, stop", "No! Continue",
                              {{"to answer No! Continue", 1, "\x1b"}, {"to answer No! Continue", 2, "1"}}, all),
              0);
}

}  // namespace
