// Printer definition tables: the parser's verdicts, the kit's table
// operations and their error numbers, and pdt_setpcur's rewrite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/printer/printer_files.h"
#include "platform/printer/printer_kit.h"
#include "platform/printer/printer_table.h"
#include "support/temp_dir.h"

namespace {

// Checks printer definition tables at two levels. Sample text goes straight to the parser and to
// the function that rewrites the current printer, which are compared by return code, parsed fields
// or exact output. The kit tests then write such text to a temporary directory, load it with
// pset_pdt and query it through the pdt_, pr_ and pqry_ calls. Those calls share one loaded table,
// one selected printer and one error number across tests, so order matters: the default-table test
// must come before any pset_pdt, and perr_clear precedes the calls whose error is judged.
const std::string kTable =
    "; two printers\n"
    "[table]\n"
    "format = 1\n"
    "current = 2            ; 1-based\n"
    "\n"
    "[printer]\n"
    "name = PDF file\n"
    "model = R\n"
    "language = pdf\n"
    "media = A4\n"
    "margins = 10mm\n"
    "res = 75x75 150x150 300x300\n"
    "lpt1 = file:chart-%Y.pdf\n"
    "lpt2 = dev:/dev/usb/lp0\n"
    "network = cups:\n"
    "\n"
    "[printer]\n"
    "name = Laser ; comment\n"
    "model = K\n"
    "language = ps\n"
    "media = 100x150.5mm\n"
    "res = 60x72 120x144 600x600\n"
    "network = cups:office\n";

// A complete section with only the required keys. Cases append a line to it, and since no new
// section header intervenes, that line is judged as part of this printer.
const std::string kPrinter = "[printer]\nname = P\nmodel = G\nlanguage = ps\nres = 1x1 2x2 3x3\n";

// The two sections differ on purpose: the second has a trailing comment on its name, unequal x and
// y resolutions, and no margins or lpt1, which shows how left-out keys come back.
TEST(PrinterTable, ParsesPrintersInListOrder) {
    printer::PrinterTable table;
    ASSERT_EQ(printer::ParsePrinterTable(kTable, table), 0);
    ASSERT_EQ(table.printers.size(), 2u);
    // The stored number stays 1-based, so 2 means table.printers[1], the Laser.
    EXPECT_EQ(table.current, 2);
    const auto& pdf = table.printers[0];
    EXPECT_EQ(pdf.name, "PDF file");
    EXPECT_EQ(pdf.model, 'R');
    EXPECT_FALSE(pdf.postscript);
    EXPECT_EQ(pdf.lpt1, "file:chart-%Y.pdf");
    EXPECT_EQ(pdf.lpt2, "dev:/dev/usb/lp0");
    EXPECT_EQ(pdf.res[2].x_dpi, 300);
    const auto& laser = table.printers[1];
    EXPECT_EQ(laser.name, "Laser");
    EXPECT_TRUE(laser.postscript);
    EXPECT_EQ(laser.network, "cups:office");
    EXPECT_EQ(laser.lpt1, "");
    // 100 mm at 60 dpi, 150.5 mm at 144 dpi, no margins.
    EXPECT_EQ(printer::PrintableWidth(laser, 0), 236);
    // Height must use the y resolution: 150.5 / 25.4 * 144 is 853.2, cut to 853, while the x value
    // of 120 would give 711.
    EXPECT_EQ(printer::PrintableHeight(laser, 1), 853);
}

// Code 7 stands for text that breaks the format, 9 for a well-formed table that has no printers. A
// current of 0 without printers is therefore still 9, but a current beyond the list is 7.
TEST(PrinterTable, RefusesMalformedTables) {
    const std::string head = "[table]\nformat = 1\n";
    const struct {
        std::string text;
        int error;
    } cases[] = {
        {"", 7},                                                        // no [table]
        {"[table]\n" + kPrinter, 7},                                    // no format
        {"[table]\nformat = 2\n" + kPrinter, 7},                        // unknown format
        {head, 9},                                                      // no printers
        {head + "current = 0\n", 9},
        {head + "colour = 1\n" + kPrinter, 7},                          // unknown key
        {head + "current = 2\n" + kPrinter, 7},                         // beyond the printers
        {head + "current = -1\n" + kPrinter, 7},
        {head + "current = x\n" + kPrinter, 7},
        {head + "current = 1\ncurrent = 1\n" + kPrinter, 7},            // a key twice
        {head + "format = 1\n" + kPrinter, 7},
        {head + kPrinter + "name = Q\n", 7},
        {head + "[printers]\n", 7},                                     // unknown section
        {head + "name = P\n", 7},                                       // key outside a printer
        {head + kPrinter + "model = C\n", 7},                           // unknown model
        {head + kPrinter + "model = RG\n", 7},
        {head + kPrinter + "language = pcl\n", 7},                      // unknown language
        {head + kPrinter + "res = 75x75 150x150\n", 7},                 // two resolutions
        {head + kPrinter + "res = 75x75 150x150 300x300 600x600\n", 7}, // four
        {head + kPrinter + "res = 75 150 300\n", 7},
        {head + kPrinter + "res = 0x75 150x150 300x300\n", 7},
        {head + kPrinter + "media = A5\n", 7},                          // unknown media
        {head + kPrinter + "media = 210x297\n", 7},
        {head + kPrinter + "margins = 10\n", 7},                        // no unit
        {head + kPrinter + "margins = 200mm\n", 7},                     // no paper left
        {head + kPrinter + "lpt1 = /tmp/out.pdf\n", 7},                 // no kind of destination
        {head + kPrinter + "lpt1 = file:\n", 7},
        {head + kPrinter + "nonsense\n", 7},                            // no '='
        {head + "[printer]\nname = P\nmodel = G\nres = 1x1 2x2 3x3\n", 7},  // no language
        {head + "[printer]\nmodel = G\nlanguage = ps\nres = 1x1 2x2 3x3\n", 7},  // no name
        {head + kPrinter, 0},
        {head + "[printer]\r\nname = P\r\nmodel = G\r\nlanguage = pdf\r\nres = 1x1 2x2 3x3\r\n", 0},
    };
    for (const auto& c : cases) {
        // A fresh table for each case keeps fields parsed from one text out of the next.
        printer::PrinterTable table;
        EXPECT_EQ(printer::ParsePrinterTable(c.text, table), c.error) << c.text;
    }
}

TEST(PrinterTable, CurrentPrinterRewriteKeepsEveryOtherByte) {
    // The new number may be shorter than the old: 12 becomes 3, and the space and comment behind
    // it stay.
    EXPECT_EQ(printer::WithCurrentPrinter("[table]\nformat = 1\ncurrent = 12 ; set\n", 3),
              "[table]\nformat = 1\ncurrent = 3 ; set\n");
    // With no value present, the number goes right after the equals sign and the CRLF endings
    // survive.
    EXPECT_EQ(printer::WithCurrentPrinter("[table]\r\ncurrent =\r\nformat = 1\r\n", 2),
              "[table]\r\ncurrent =2\r\nformat = 1\r\n");
    // A space is added after the number so that it does not run into the comment.
    EXPECT_EQ(printer::WithCurrentPrinter("[table]\ncurrent = ; none\n", 1), "[table]\ncurrent = 1 ; none\n");
    // A lone carriage return counts as blank space within the line, not as its end, so the 1
    // behind it is the value replaced.
    EXPECT_EQ(printer::WithCurrentPrinter("[table]\ncurrent =\r1 ;\n", 3), "[table]\ncurrent =\r3 ;\n");
    // A current key of a printer section, or in a comment, is not the table's.
    EXPECT_EQ(printer::WithCurrentPrinter("; current = 5\n[table]\nformat = 1\n[printer]\ncurrent = 7\n", 4),
              "; current = 5\n[table]\ncurrent = 4\nformat = 1\n[printer]\ncurrent = 7\n");
    // When the section header ends the text without a newline, one is added before the new key.
    EXPECT_EQ(printer::WithCurrentPrinter("[table]", 1), "[table]\ncurrent = 1\n");
}

// Runs before any pset_pdt of this file's tests.
TEST(PrinterKit, WithoutPsetPdtTheTableIsBdPdtInTheCurrentDirectory) {
    support::TempDir dir;
    dir.write("bd.pdt", kTable);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The default name is relative, so the directory must change before the first table query. The
    // checks up to the restore are EXPECTs, which do not return early and leave later tests in a
    // directory about to be deleted.
    std::filesystem::current_path(dir.path());
    perr_clear();
    EXPECT_EQ(pdt_pcnt(), 2);
    EXPECT_EQ(pdt_pcur(), 2);
    std::filesystem::current_path(previous);
    EXPECT_EQ(perr_query(), 0);
}

TEST(PrinterKit, TableOperationsAndTheirErrors) {
    support::TempDir dir;
    perr_clear();
    EXPECT_EQ(pset_pdt(dir.file("missing.pdt").c_str()), -1);
    EXPECT_EQ(perr_query(), 6);
    EXPECT_STREQ(perr_msg(), "PDT not found");
    // After a failed load there is no printer count to give, and the answer is -1 rather than 0.
    EXPECT_EQ(pdt_pcnt(), -1);

    perr_clear();
    EXPECT_EQ(pset_pdt(dir.write("bad.pdt", "[table]\nformat = 1\nwhat = 1\n").c_str()), -1);
    EXPECT_EQ(perr_query(), 7);
    EXPECT_STREQ(perr_msg(), "PDT not valid");

    const std::string path = dir.write("bd.pdt", kTable);
    perr_clear();
    EXPECT_EQ(pset_pdt(path.c_str()), 0);
    EXPECT_EQ(pdt_pcnt(), 2);
    EXPECT_EQ(pdt_pcur(), 2);
    ASSERT_EQ(pr_select(0), 0);  // the current one
    EXPECT_STREQ(pqry_name(), "Laser");
    EXPECT_EQ(pqry_model(), 'K');
    ASSERT_EQ(pr_select(1), 0);
    EXPECT_STREQ(pqry_name(), "PDF file");
    EXPECT_EQ(pqry_model(), 'R');
    // (210 - 20) mm and (297 - 20) mm at 75, 150 and 300 dpi.
    EXPECT_EQ(pqry_width(0), 561);
    // Sizes are cut, not rounded: 277 / 25.4 * 75 is 817.9 and gives 817.
    EXPECT_EQ(pqry_height(0), 817);
    EXPECT_EQ(pqry_width(2), 2244);
    EXPECT_EQ(pqry_height(2), 3271);
    EXPECT_EQ(perr_query(), 0);

    EXPECT_EQ(pr_select(3), -1);
    EXPECT_EQ(perr_query(), 8);
    perr_clear();
    // 0 selects the current printer in pr_select, but it is no printer number to store, so
    // pdt_setpcur refuses it like 3 and -1.
    for (int16_t n : {0, 3, -1}) {
        EXPECT_EQ(pdt_setpcur(n), -1) << n;
        EXPECT_EQ(perr_query(), 8);
        EXPECT_STREQ(perr_msg(), "PDT printer ID out of range");
        perr_clear();
    }
    std::string kept;
    ASSERT_TRUE(printer::ReadWholeFile(path, kept));
    // Refused numbers must leave the file on disk byte for byte as it was.
    EXPECT_EQ(kept, kTable);

    ASSERT_EQ(pdt_setpcur(1), 0);
    EXPECT_EQ(pdt_pcur(), 1);
    std::string rewritten;
    ASSERT_TRUE(printer::ReadWholeFile(path, rewritten));
    std::string expected = kTable;
    // 11 is the length of "current = 2"; the search finds the table's own key, as no printer
    // section here has one.
    expected.replace(expected.find("current = 2"), 11, "current = 1");
    EXPECT_EQ(rewritten, expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // bad.pdt, bd.pdt: no temporary left

    perr_clear();
    // A table with printers but no current key loads well and reports 0. Only selecting the
    // current printer then fails, with the same 9 the parser gives for a table without printers.
    ASSERT_EQ(pset_pdt(dir.write("none.pdt", "[table]\nformat = 1\n" + kPrinter).c_str()), 0);
    EXPECT_EQ(pdt_pcur(), 0);
    EXPECT_EQ(pr_select(0), -1);
    EXPECT_EQ(perr_query(), 9);
    EXPECT_STREQ(perr_msg(), "PDT has no installed printer");
    perr_clear();
}

TEST(PrinterKit, BundledTableStartsWithThePdfFile) {
    perr_clear();
    ASSERT_EQ(pset_pdt(TESSIVAR_SOURCE_DIR "/pictures/bd.pdt"), 0);
    ASSERT_GE(pdt_pcnt(), 3);
    // 0 asks for the table's current printer, which need not be the first in the list.
    ASSERT_EQ(pr_select(0), 0);
    EXPECT_STREQ(pqry_name(), "PDF file");
    std::vector<std::string> names;
    for (int16_t n = 1; n <= pdt_pcnt(); ++n) {
        ASSERT_EQ(pr_select(n), 0);
        // The name is copied into a std::string, so later selections cannot alter those already
        // gathered.
        names.push_back(pqry_name());
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "PostScript file"), names.end());
    EXPECT_EQ(perr_query(), 0);
}

}  // namespace
