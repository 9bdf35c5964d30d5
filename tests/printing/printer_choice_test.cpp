// Choosing the table file and the printer as the user does it: the table
// file requester, the printer list, and what a choice (or none) does to the
// table and to the connection and port answers.
#include <unistd.h>

#include <filesystem>

#include "print_session.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;

const TestPrinter kFirst{"First printer", "first"};
const TestPrinter kSecond{"The second printer", "second"};
const int kLongest = 18;  // "The second printer"

class PrinterChoiceTest : public PrintTest {};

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
    expected.replace(expected.find("current = 1"), 11, "current = 2");
    EXPECT_EQ(read_text_file(table), expected) << "only the current line changes";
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

TEST_F(PrinterChoiceTest, ClosingTheListChangesAndReportsNothing) {
    const char* closings[] = {"key Esc\n", "click 5 470\n"};
    for (const char* closing : closings) {
        SCOPED_TRACE(closing);
        const std::string table = write_table({kFirst, kSecond}, 1);
        const std::string before = read_text_file(table);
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
    fs::current_path(dir_.path());
    write_table({kFirst, kSecond}, 0, "bd.pdt");
    pdt_path[0] = 0;
    script("key enter\n" + list_line(1, kLongest));
    EXPECT_EQ(select_printer(), 0);
    EXPECT_EQ(fs::path(pdt_path), fs::canonical(dir_.path()) / "bd.pdt");
    EXPECT_EQ(pdt_pcur(), 1);
    fs::current_path(previous);
}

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

}  // namespace
