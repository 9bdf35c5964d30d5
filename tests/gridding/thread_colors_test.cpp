/*
 * Checks how thread schemes are read from XML and how a colour is matched to a thread. Small
 * schemes built as strings go to parse_threads, while load_threads reads either the installed
 * files or scratch ones, found through the global thread_scheme_directory. Both give an empty list
 * on failure and put the reason in the error string. The lists then go to nearest_thread, whose
 * result points into the list it was given, so that list has to outlive the match.
 */
#include "gridding/thread_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include "gridding/color_difference.h"
#include "support/temp_dir.h"

namespace {

// The scheme directory pointed at a scratch one for a test, then back.
class SchemeDirectory {
public:
    // The old directory is copied in the initializer, before the body overwrites the global.
    explicit SchemeDirectory(const std::string& dir) : saved_(thread_scheme_directory) {
        thread_scheme_directory = dir;
    }
    // Runs also when an ASSERT leaves the test early, so the tests after it find the earlier
    // directory again.
    ~SchemeDirectory() { thread_scheme_directory = saved_; }

private:
    std::string saved_;
};

// The colours are plain ints so that a case can write values no byte holds, such as 256 or -2. The
// texts go in unescaped, so a caller writes an ampersand as its entity.
std::string floss(const std::string& number, const std::string& name, int r, int g, int b) {
    return "<floss><name>" + number + "</name><description>" + name + "</description><color><red>" +
           std::to_string(r) + "</red><green>" + std::to_string(g) + "</green><blue>" + std::to_string(b) +
           "</blue></color></floss>\n";
}

std::string scheme(const std::string& flosses) {
    return "<!DOCTYPE flossScheme SYSTEM \"flossScheme.dtd\">\n<flossScheme>\n<title>Test</title>\n" + flosses +
           "</flossScheme>\n";
}

TEST(ThreadSchemes, TheInstalledSchemesOfEveryMakerLoadWithTheirBestKnownThreads) {
    struct Case {
        ThreadMaker maker;
        const char* number;
        const char* name;
        uint8_t r, g, b;
        // A lower bound, so a scheme may gain threads without failing the test.
        size_t at_least;
    };
    const Case cases[] = {
        {ThreadMaker::dmc, "310", "Black", 0, 0, 0, 400},
        {ThreadMaker::dmc, "Blanc", "White", 252, 251, 248, 400},
        {ThreadMaker::anchor, "403", "Black", 0, 0, 0, 400},
        {ThreadMaker::madeira, "Black", "Black", 0, 0, 0, 300},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that the check below proves a successful load empties it.
        std::string error = "not cleared";
        const std::vector<Thread> threads = load_threads(c.maker, &error);
        EXPECT_EQ(error, "") << c.number;
        EXPECT_GE(threads.size(), c.at_least) << c.number;
        const auto it = std::find_if(threads.begin(), threads.end(), [&](const Thread& t) { return t.number == c.number; });
        // An ASSERT, because the lines after it read through the iterator.
        ASSERT_NE(it, threads.end()) << c.number;
        EXPECT_EQ(it->name, c.name);
        EXPECT_EQ((std::array{it->red, it->green, it->blue}), (std::array{c.r, c.g, c.b})) << c.number;
    }
    // Choosing no maker is not a failure: the list is empty, yet the error is cleared. An empty
    // list alone therefore does not tell that a load failed.
    std::string error = "not cleared";
    EXPECT_TRUE(load_threads(ThreadMaker::none, &error).empty());
    EXPECT_EQ(error, "");
}

TEST(ThreadSchemes, AWellFormedSchemeGivesItsThreadsInOrderWithTextAsWritten) {
    std::string error;
    // The entity must come back as a plain ampersand, and the two UTF-8 bytes of the accented
    // letter unchanged.
    const auto threads = parse_threads(
        scheme(floss("1", "Snow &amp; Ice", 253, 251, 255) + floss("B5200", "Caf\xC3\xA9 au lait", 0, 128, 7)),
        &error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0].number, "1");
    EXPECT_EQ(threads[0].name, "Snow & Ice");
    EXPECT_EQ(threads[1].number, "B5200");
    EXPECT_EQ(threads[1].name, "Caf\xC3\xA9 au lait");
    EXPECT_EQ((std::array{threads[1].red, threads[1].green, threads[1].blue}), (std::array<uint8_t, 3>{0, 128, 7}));
}

TEST(ThreadSchemes, AMalformedSchemeGivesNoThreadsAndSaysWhy) {
    struct Case {
        std::string xml;
        std::string why;
    };
    // The first text is cut to 120 characters: the header takes 82, so the cut falls 38 characters
    // into the thread, inside a closing tag. Colours out of range are refused, not clamped.
    const Case cases[] = {
        {scheme(floss("1", "A", 1, 2, 3)).substr(0, 120), "line 4"},
        {"<palette>" + floss("1", "A", 1, 2, 3) + "</palette>", "not a floss scheme (palette)"},
        {scheme(floss("1", "A", 1, 256, 3)), "the green of a thread is not a number from 0 to 255"},
        {scheme(floss("1", "A", 1, -2, 3)), "the green of a thread is not a number from 0 to 255"},
        {scheme("<floss><name>7</name><color><red>1</red><blue>2</blue></color></floss>"),
         "thread 7 without its red, green and blue"},
        {scheme(floss("", "A", 1, 2, 3)), "a thread without a number"},
        {scheme(""), "no threads in the scheme"},
        {"", "no element found"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(parse_threads(c.xml, &error).empty()) << c.xml;
        // Only this part of the message is fixed; other text may stand around it.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(ThreadSchemes, AMissingOrBrokenFileOfAMakerGivesNoThreadsAndNamesTheFile) {
    support::TempDir dir;
    // Declared after dir, so it is destroyed first and the global no longer names the scratch
    // directory when dir goes.
    SchemeDirectory schemes(dir.path().string());
    std::string error;
    EXPECT_TRUE(load_threads(ThreadMaker::anchor, &error).empty());
    EXPECT_EQ(error, "cannot read the thread colours " + dir.file("anchor.xml"));

    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the load below.
    std::ofstream(dir.file("madeira.xml")) << "<flossScheme><floss>";
    EXPECT_TRUE(load_threads(ThreadMaker::madeira, &error).empty());
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the file's path and the line.
    EXPECT_EQ(error.rfind(dir.file("madeira.xml") + ": line 1:", 0), 0u) << error;

    // A single thread coming back shows that the scratch file was read and not the installed
    // scheme, which has at least 400.
    std::ofstream(dir.file("dmc.xml")) << scheme(floss("99", "Mine", 9, 9, 9));
    const auto threads = load_threads(ThreadMaker::dmc, &error);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].number, "99");
}

TEST(ThreadMakers, AreNamedInLowerCaseOnly) {
    EXPECT_EQ(thread_maker_from_name("dmc"), ThreadMaker::dmc);
    EXPECT_EQ(thread_maker_from_name("anchor"), ThreadMaker::anchor);
    EXPECT_EQ(thread_maker_from_name("madeira"), ThreadMaker::madeira);
    EXPECT_EQ(thread_maker_from_name("none"), ThreadMaker::none);
    // An unknown spelling gives no value at all, which is different from the valid name none.
    EXPECT_EQ(thread_maker_from_name("DMC"), std::nullopt);
    EXPECT_EQ(thread_maker_from_name(""), std::nullopt);
    EXPECT_STREQ(thread_maker_title(ThreadMaker::anchor), "Anchor");
}

TEST(NearestThread, IsTheThreadOfLeastCiede2000DifferenceNotOfLeastRgbDistance) {
    std::string error;
    // For a dark blue, the RGB-nearest thread (a grey, 38 away) looks further
    // off than a blue 42 away; CIEDE2000 says which looks nearer.
    const auto threads = parse_threads(scheme(floss("grey", "Grey", 40, 40, 75) + floss("blue", "Blue", 30, 30, 140) +
                                              floss("same", "Same", 20, 20, 101) + floss("twin", "Twin", 20, 20, 101)),
                                       &error);
    ASSERT_EQ(threads.size(), 4u);
    // Squared RGB distances from 20, 20, 100 are 400 + 400 + 625 = 1425 for the grey and 100 + 100
    // + 1600 = 1800 for the blue, so a plain RGB search would take the grey. The two near-exact
    // threads are left out, as either would win.
    const std::vector<Thread> grey_and_blue = {threads[0], threads[1]};
    const ThreadMatch blue = nearest_thread(grey_and_blue, 20, 20, 100);
    ASSERT_NE(blue.thread, nullptr);
    EXPECT_EQ(blue.thread->number, "blue");
    // Worked out again from the two colours; the tolerance leaves room for rounding only.
    EXPECT_NEAR(blue.delta_e, ciede2000(srgb_to_lab(20, 20, 100), srgb_to_lab(30, 30, 140)), 1e-12);

    // Of two equally near threads, the first.
    const ThreadMatch same = nearest_thread(threads, 20, 20, 100);
    // Compared by address, since both twins have the same colour and difference; a later equal
    // thread must not replace the first.
    EXPECT_EQ(same.thread, &threads[2]);
    EXPECT_LT(same.delta_e, 1);

    // An empty list gives a null thread, so the pointer needs a check wherever the list may be
    // empty.
    const ThreadMatch none = nearest_thread({}, 1, 2, 3);
    EXPECT_EQ(none.thread, nullptr);
}

TEST(NearestThread, FindsTheExactThreadInTheInstalledDmcScheme) {
    // Null may be passed when the reason for a failure is not wanted.
    const auto threads = load_threads(ThreadMaker::dmc, nullptr);
    const ThreadMatch red = nearest_thread(threads, 227, 29, 66);
    ASSERT_NE(red.thread, nullptr);
    EXPECT_EQ(red.thread->number, "666");
    // Exactly 0, without a tolerance, because the colour asked for is the thread's own.
    EXPECT_EQ(red.delta_e, 0);
}

}  // namespace
