/*
 * Turns the text of a printer table into definitions, and changes the current printer's number in
 * such a text. ParsePrinterTable walks the lines once, and each printer key goes through
 * PrinterKeyProblem to a value parser that writes straight into the definition added last. The
 * first problem stops the walk and empties the table, so a caller gets the whole table or nothing.
 * WithCurrentPrinter edits the text instead of writing out a parsed table, which keeps comments,
 * blanks and the other lines as they were. The printable sizes in dots also serve the parser, to
 * refuse margins that are too wide.
 */
#include "platform/printer/printer_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace printer {
namespace {

// The carriage return is included so that lines ending in CR LF parse like those ending in LF
// alone.
constexpr std::string_view kSpaces = " \t\r";

// The result is a view into the same characters, which WithCurrentPrinter relies on to find a
// value's position. For blank input it is a default view that points nowhere, so its data() must
// not be used for that.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

// The first semicolon starts a comment wherever it stands, so no value can contain one. Without a
// semicolon, find gives npos and substr takes the whole line.
std::string_view WithoutComment(std::string_view line) {
    return line.substr(0, line.find(';'));
}

// The number must use up all of the text: "12x", an empty string and a value too big for int are
// refused. A minus sign is accepted, so callers check the range themselves.
std::optional<int> WholeNumber(std::string_view s) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// "12.5mm" -> 12.5
std::optional<double> Millimetres(std::string_view s) {
    if (!s.ends_with("mm")) return std::nullopt;
    s.remove_suffix(2);
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // Written as a negated range so that NaN, which from_chars can read, is refused too: every
    // comparison with it is false.
    if (!(value >= 0 && value < 10000)) return std::nullopt;
    return value;
}

bool ParseMedia(std::string_view value, PrinterDefinition& printer) {
    if (value == "A4") {
        printer.media_width_mm = 210;
        printer.media_height_mm = 297;
        return true;
    }
    if (value == "Letter") {
        printer.media_width_mm = 215.9;
        printer.media_height_mm = 279.4;
        return true;
    }
    // A custom size carries its unit once, at the end. For "200x150mm" the width part "200" gets
    // "mm" added so that Millimetres accepts it, giving 200 by 150; "200mmx150mm" fails because
    // the added unit leaves "200mm" to be read as a number.
    const size_t x = value.find('x');
    if (x == std::string_view::npos) return false;
    const auto width = Millimetres(std::string(value.substr(0, x)) + "mm");
    const auto height = Millimetres(value.substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0) return false;
    printer.media_width_mm = *width;
    printer.media_height_mm = *height;
    return true;
}

// "75x75 150x150 300x300": exactly three resolutions.
bool ParseResolutions(std::string_view value, PrinterDefinition& printer) {
    int count = 0;
    while (!(value = Trim(value)).empty()) {
        const size_t end = std::min(value.find_first_of(kSpaces), value.size());
        const std::string_view word = value.substr(0, end);
        value.remove_prefix(end);
        const size_t x = word.find('x');
        // The count is tested before the store, so a fourth resolution is refused instead of being
        // written behind the third.
        if (x == std::string_view::npos || count == 3) return false;
        const auto across = WholeNumber(word.substr(0, x));
        const auto down = WholeNumber(word.substr(x + 1));
        if (!across || !down || *across < 1 || *down < 1 || *across > 4800 || *down > 4800) return false;
        printer.res[count++] = {*across, *down};
    }
    return count == 3;
}

// An empty value is allowed and means no destination. "cups:" may stand alone, but "file:" and
// "dev:" need at least one character after the colon.
bool IsDestination(std::string_view value) {
    if (value.empty() || value.starts_with("cups:")) return true;
    return (value.starts_with("file:") && value.size() > 5) || (value.starts_with("dev:") && value.size() > 4);
}

// Fields may be set even when the value is refused; that does not reach the caller, because
// ParsePrinterTable empties the table on any problem.
bool ParsePrinterValue(std::string_view key, std::string_view value, PrinterDefinition& printer) {
    if (key == "name") {
        printer.name = value;
        return !value.empty();
    }
    if (key == "model") {
        // An empty or longer value becomes '?', which is not among the model letters, so the test
        // below refuses it.
        printer.model = value.size() == 1 ? value[0] : '?';
        return std::string_view("RGKMY").find(printer.model) != std::string_view::npos;
    }
    if (key == "language") {
        printer.postscript = value == "ps";
        return value == "ps" || value == "pdf";
    }
    if (key == "media") return ParseMedia(value, printer);
    if (key == "margins") {
        const auto margin = Millimetres(value);
        printer.margin_mm = margin.value_or(0);
        return margin.has_value();
    }
    if (key == "res") return ParseResolutions(value, printer);
    // The last case stands for "network" without a test, since PrinterKeyProblem has let only the
    // listed keys through. A new key needs its own branch above this line.
    std::string* destination = key == "lpt1" ? &printer.lpt1 : key == "lpt2" ? &printer.lpt2 : &printer.network;
    if (!IsDestination(value)) return false;
    *destination = value;
    return true;
}

// What is wrong with a [printer] line, or nothing.
std::string PrinterKeyProblem(std::string_view key, std::string_view value, PrinterDefinition& printer,
                              unsigned& seen) {
    // A key's position is its bit in seen: "name" is 0x1 and "res", at index 5, is 0x20.
    // IncompleteProblem spells these bits out, so reordering the list would make it check the
    // wrong keys; add new ones at the end.
    static constexpr std::string_view kKeys[] = {"name", "model", "language", "media", "margins",
                                                 "res", "lpt1", "lpt2", "network"};
    const auto known = std::find(std::begin(kKeys), std::end(kKeys), key);
    if (known == std::end(kKeys)) return "unknown key '" + std::string(key) + "'";
    const unsigned bit = 1u << (known - std::begin(kKeys));
    if (seen & bit) return "'" + std::string(key) + "' given twice";
    seen |= bit;
    if (!ParsePrinterValue(key, value, printer)) return "bad " + std::string(key) + " '" + std::string(value) + "'";
    return {};
}

// What keeps the definition from being usable: a key without a sensible
// default, or no paper between its margins; nothing when it is usable.
std::string IncompleteProblem(const PrinterDefinition& printer, unsigned seen) {
    static constexpr std::pair<unsigned, const char*> kRequired[] = {
        {0x1, "name"}, {0x2, "model"}, {0x4, "language"}, {0x20, "res"}};
    // This loop must come before the size test, which divides up the paper with the resolution
    // that "res" supplies.
    for (const auto& [bit, key] : kRequired)
        if (!(seen & bit)) return std::string("the printer has no '") + key + "'";
    if (PrintableWidth(printer, 0) <= 0 || PrintableHeight(printer, 0) <= 0)
        return "the printer's margins leave no paper";
    return {};
}

// Calls line(start, text) for each line of text, without its line feed.
template <typename Visit>
void ForEachLine(std::string_view text, Visit line) {
    // A final line feed does not produce an extra empty line: "a\nb\n" gives two lines, and empty
    // text gives none. The visitor returns false to stop early.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (!line(start, text.substr(start, end - start))) return;
        start = end + 1;
    }
}

}  // namespace

// Returns kTableNotValid with an emptied table, or kNoInstalledPrinter for a valid table without
// printers, which is left filled in. The reason goes to why only in the first case, and why may be
// null.
int ParsePrinterTable(std::string_view text, PrinterTable& table, std::string* why) {
    table = {};
    enum class Section { None, Table, Printer } section = Section::None;
    bool format_seen = false, current_seen = false, table_seen = false;
    unsigned seen = 0;
    int number = 0, printer_line = 0;
    std::string problem;  // the first, as "line N: ..."
    // Returns false so that the line visitor can report a problem and stop in one statement. Later
    // problems never replace the first.
    const auto refuse = [&](int at, const std::string& what) {
        if (problem.empty()) problem = "line " + std::to_string(at) + ": " + what;
        return false;
    };
    // A printer is complete only when the next section header or the end of the text is reached,
    // so this runs at both. A missing key has no line of its own, so the message names the line of
    // the [printer] header.
    auto finish_printer = [&] {
        if (section != Section::Printer) return;
        if (const std::string missing = IncompleteProblem(table.printers.back(), seen); !missing.empty())
            refuse(printer_line, missing);
    };
    // A NUL byte would cut a path short where the text is used.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        refuse(1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n')), "a NUL byte");
    ForEachLine(text, [&](size_t, std::string_view raw) {
        ++number;
        const std::string_view line = Trim(WithoutComment(raw));
        // A NUL byte found before the walk has already set problem, which ends the walk at its
        // first line.
        if (line.empty() || !problem.empty()) return problem.empty();
        if (line.front() == '[') {
            finish_printer();
            // A second [table] header fails this test and is refused as an unknown section.
            if (line == "[table]" && !table_seen) {
                section = Section::Table;
                table_seen = true;
            } else if (line == "[printer]") {
                section = Section::Printer;
                table.printers.emplace_back();
                // Clearing the bits for each printer lets every one give the same keys once.
                seen = 0;
                printer_line = number;
            } else {
                refuse(number, "unknown section '" + std::string(line) + "'");
            }
            return problem.empty();
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return refuse(number, "no '=' in '" + std::string(line) + "'");
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (section == Section::Printer) {
            if (std::string p = PrinterKeyProblem(key, value, table.printers.back(), seen); !p.empty())
                return refuse(number, p);
        } else if (section == Section::Table && key == "format") {
            if (format_seen) return refuse(number, "'format' given twice");
            if (value != "1") return refuse(number, "format must be 1");
            format_seen = true;
        } else if (section == Section::Table && key == "current") {
            const auto current = WholeNumber(value);
            table.current = current.value_or(0);
            if (current_seen) return refuse(number, "'current' given twice");
            // An empty value is valid and leaves current at 0, meaning none. Only negative or
            // unreadable numbers are refused here, because the printers that bound it from above
            // may still follow.
            if (!value.empty() && !(current && *current >= 0)) return refuse(number, "bad current '" + std::string(value) + "'");
            current_seen = true;
        } else if (section == Section::None) {
            return refuse(number, "'" + std::string(key) + "' before any section");
        } else {
            return refuse(number, "unknown key '" + std::string(key) + "'");
        }
        return true;
    });
    finish_printer();
    if (problem.empty() && Trim(text).find_first_not_of('\n') == std::string_view::npos) problem = "the table is empty";
    if (problem.empty() && !format_seen) problem = "no 'format = 1' in a [table] section";
    // Checked after the walk, when the number of printers is known: current 3 with two printers
    // gives "current printer 3 of 2". Printers count from 1, so equality is allowed.
    if (problem.empty() && table.current > static_cast<int>(table.printers.size()))
        problem = "current printer " + std::to_string(table.current) + " of " + std::to_string(table.printers.size());
    if (!problem.empty()) {
        if (why) *why = problem;
        table = {};
        return kTableNotValid;
    }
    return table.printers.empty() ? kNoInstalledPrinter : 0;
}

// Replaces the value of the first "current" key in a [table] section, or adds the key right below
// the header if there is none. The number is not checked against the printers in the text, and a
// text without a [table] section comes back unchanged.
std::string WithCurrentPrinter(std::string_view text, int n) {
    const std::string number = std::to_string(n);
    bool in_table = false;
    size_t header_end = std::string_view::npos;  // just after the [table] line
    std::string result;
    bool replaced = false;
    ForEachLine(text, [&](size_t start, std::string_view raw) {
        const std::string_view content = WithoutComment(raw);
        const std::string_view line = Trim(content);
        if (line.starts_with('[')) {
            in_table = line == "[table]";
            // The last line may lack its line feed, and counting one would put the position beyond
            // the text.
            if (in_table) header_end = std::min(start + raw.size() + 1, text.size());
            return true;
        }
        const size_t equals = content.find('=');
        if (!in_table || equals == std::string_view::npos || Trim(content.substr(0, equals)) != "current")
            return true;
        // Replace the value's characters only; an empty value goes where it would stand.
        const std::string_view value = Trim(content.substr(equals + 1));
        // For an empty value this moves over blanks but stops before a carriage return, so the
        // number lands ahead of the line ending.
        size_t from = start + equals + 1;
        while (from < start + content.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
        // A value goes exactly where it stands, whatever blanks lead to it.
        if (!value.empty()) from = static_cast<size_t>(value.data() - text.data());
        std::string replacement = number;
        // Keeps the number apart from a comment that follows directly: "current = ; none" with 5
        // becomes "current = 5 ; none".
        if (value.empty() && from < start + raw.size() && text[from] == ';') replacement += ' ';
        result.append(text.substr(0, from)).append(replacement).append(text.substr(from + value.size()));
        replaced = true;
        return false;
    });
    if (replaced) return result;
    if (header_end == std::string_view::npos) return std::string(text);
    // The added line copies the line ending of the header above it.
    const bool crlf = header_end >= 2 && text.substr(header_end - 2, 2) == "\r\n";
    std::string line = "current = " + number + (crlf ? "\r\n" : "\n");
    // A header that ends the text without a line feed needs one first: "[table]" with 2 becomes
    // "[table]\ncurrent = 2\n" and not one joined line.
    if (header_end == text.size() && !text.ends_with('\n')) line.insert(0, crlf ? "\r\n" : "\n");
    return std::string(text.substr(0, header_end)) + line + std::string(text.substr(header_end));
}

// Whole dots between two equal margins, rounded down: A4 with 5 mm margins at 300 dpi gives 200 *
// 300 / 25.4 = 2362.2, so 2362. The small addition keeps an exact result such as Letter's 2550
// dots without margins from dropping to 2549 through floating-point error. Margins wider than the
// paper give a negative number, which IncompleteProblem looks for. The index res is not checked
// here.
int PrintableWidth(const PrinterDefinition& printer, int res) {
    return static_cast<int>(std::floor((printer.media_width_mm - 2 * printer.margin_mm) *
                                       printer.res[res].x_dpi / 25.4 + 1e-9));
}

// The same reckoning down the page with y_dpi, which may differ from x_dpi: A4 with 5 mm margins
// at 300 dpi gives 287 * 300 / 25.4 = 3389.8, so 3389.
int PrintableHeight(const PrinterDefinition& printer, int res) {
    return static_cast<int>(std::floor((printer.media_height_mm - 2 * printer.margin_mm) *
                                       printer.res[res].y_dpi / 25.4 + 1e-9));
}

}  // namespace printer
