/*
 * Reads the printer table, a text of [table] and [printer] sections with key = value lines, and
 * rewrites the number of its current printer. Parsing is strict: an unknown or repeated key, a
 * malformed value or an incomplete printer makes the whole table invalid. Both directions walk the
 * text with the same line splitter and the same trimming and comment rules, so they agree on what
 * a line means. Those helpers return views into the text, which the rewriting uses to find the
 * exact place to change. The printable size in dots is worked out here as well.
 */
#include "platform/printer/printer_table.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace printer {
namespace {

constexpr std::string_view kSpaces = " \t\r";

// Carriage returns count as blanks, so files with CRLF line ends parse alike. The result points
// into s, which WithCurrentPrinter needs to turn a value back into an offset.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

std::string_view WithoutComment(std::string_view line) {
    // Without a semicolon, find gives npos and substr keeps the whole line. There is no quoting,
    // so a value cannot contain a semicolon.
    return line.substr(0, line.find(';'));
}

std::optional<int> WholeNumber(std::string_view s) {
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number has to use up the whole text: "12a" and an empty string are refused, while "-3"
    // passes and is left to the caller's range check.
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
    // Written as a negated range so that NaN, which from_chars can read, is refused too.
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
    const size_t x = value.find('x');
    if (x == std::string_view::npos) return false;
    // The unit stands once, after the height, as in 100x150mm. Adding it to the width lets both go
    // through the same parser; a width with its own unit becomes "100mmmm" and is refused.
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
        // A fourth word is refused here, before it could be stored beyond the three entries.
        if (x == std::string_view::npos || count == 3) return false;
        const auto across = WholeNumber(word.substr(0, x));
        const auto down = WholeNumber(word.substr(x + 1));
        if (!across || !down || *across < 1 || *down < 1 || *across > 4800 || *down > 4800) return false;
        printer.res[count++] = {*across, *down};
    }
    return count == 3;
}

bool IsDestination(std::string_view value) {
    // An empty value is valid and means that the port has no destination. A cups: entry may be
    // bare, whereas file: and dev: need something after the colon.
    if (value.empty() || value.starts_with("cups:")) return true;
    return (value.starts_with("file:") && value.size() > 5) || (value.starts_with("dev:") && value.size() > 4);
}

bool ParsePrinterKey(std::string_view key, std::string_view value, PrinterDefinition& printer,
                     unsigned& seen) {
    // The position of a key is its bit in seen, and IsComplete tests those bits by number, so a
    // change of order here has to be made there too.
    static constexpr std::string_view kKeys[] = {"name", "model", "language", "media", "margins",
                                                 "res", "lpt1", "lpt2", "network"};
    for (unsigned i = 0; i < std::size(kKeys); ++i) {
        if (key != kKeys[i]) continue;
        if (seen & 1u << i) return false;  // twice
        seen |= 1u << i;
    }
    if (key == "name") {
        printer.name = value;
        return !value.empty();
    }
    if (key == "model") {
        // A longer or empty value becomes '?', which is not among the letters tested next and is
        // therefore refused.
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
    std::string* destination = key == "lpt1" ? &printer.lpt1 : key == "lpt2" ? &printer.lpt2
                             : key == "network" ? &printer.network : nullptr;
    if (!destination || !IsDestination(value)) return false;
    *destination = value;
    return true;
}

// The definition is usable: it has the keys without a sensible default and
// leaves some paper between its margins.
bool IsComplete(const PrinterDefinition& printer, unsigned seen) {
    constexpr unsigned kRequired = 0x1 | 0x2 | 0x4 | 0x20;  // name, model, language, res
    // An area of no dots at the first resolution means that the margins use up the paper.
    return (seen & kRequired) == kRequired && PrintableWidth(printer, 0) > 0 &&
           PrintableHeight(printer, 0) > 0;
}

// Calls line(start, text) for each line of text, without its line feed.
template <typename Visit>
void ForEachLine(std::string_view text, Visit line) {
    // The start offset is passed along so that a visitor can find the line in the whole text. A
    // visitor returning false ends the walk. A last line without a line feed is still visited, and
    // a final line feed adds no empty line.
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        if (!line(start, text.substr(start, end - start))) return;
        start = end + 1;
    }
}

}  // namespace

int ParsePrinterTable(std::string_view text, PrinterTable& table) {
    table = {};
    enum class Section { None, Table, Printer } section = Section::None;
    bool valid = true, format_seen = false, current_seen = false, table_seen = false;
    unsigned seen = 0;
    // A printer section has no end mark, so it is checked when the next header comes and once more
    // after the last line.
    auto finish_printer = [&] {
        if (section == Section::Printer && !IsComplete(table.printers.back(), seen)) valid = false;
    };
    ForEachLine(text, [&](size_t, std::string_view raw) {
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) return true;
        if (line.front() == '[') {
            finish_printer();
            if (line == "[table]" && !table_seen) {
                section = Section::Table;
                table_seen = true;
            } else if (line == "[printer]") {
                section = Section::Printer;
                table.printers.emplace_back();
                // Keys are counted for each printer separately.
                seen = 0;
            } else {
                valid = false;
            }
            return valid;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return valid = false;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (section == Section::Printer) {
            valid = ParsePrinterKey(key, value, table.printers.back(), seen);
        } else if (section == Section::Table && key == "format") {
            // The format line is required, must be exactly 1 and may appear once.
            valid = value == "1" && !format_seen;
            format_seen = true;
        } else if (section == Section::Table && key == "current") {
            const auto current = WholeNumber(value);
            table.current = current.value_or(0);
            // An empty value is allowed and leaves current at 0, for no printer chosen.
            valid = (value.empty() || (current && *current >= 0)) && !current_seen;
            current_seen = true;
        } else {
            valid = false;
        }
        return valid;
    });
    finish_printer();
    // The current number can only be checked now, as the printers may follow the line that names
    // one. Whatever was read is then cleared, so the caller gets no half-filled table.
    if (!valid || !format_seen || table.current > static_cast<int>(table.printers.size())) {
        table = {};
        return kTableNotValid;
    }
    // A table without printers is well formed, so it is kept, but reported by its own error.
    return table.printers.empty() ? kNoInstalledPrinter : 0;
}

// Changes only the current number and copies everything else, comments and line ends included.
// Without a [table] section the text comes back unchanged.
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
            // One more than the line's length steps over its line feed; the min covers a header
            // that ends the text without one.
            if (in_table) header_end = std::min(start + raw.size() + 1, text.size());
            return true;
        }
        const size_t equals = content.find('=');
        if (!in_table || equals == std::string_view::npos || Trim(content.substr(0, equals)) != "current")
            return true;
        // Replace the value's characters only; an empty value goes where it would stand.
        const std::string_view value = Trim(content.substr(equals + 1));
        size_t from = start + equals + 1;
        while (from < start + content.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
        // A value goes exactly where it stands, whatever blanks lead to it.
        if (!value.empty()) from = static_cast<size_t>(value.data() - text.data());
        std::string replacement = number;
        // Keeps a blank before a comment that follows directly: "current = ;none" with 2 becomes
        // "current = 2 ;none".
        if (value.empty() && from < start + raw.size() && text[from] == ';') replacement += ' ';
        result.append(text.substr(0, from)).append(replacement).append(text.substr(from + value.size()));
        replaced = true;
        return false;
    });
    if (replaced) return result;
    if (header_end == std::string_view::npos) return std::string(text);
    // No current line was found, so one is added right below the header, with the same kind of
    // line end as the header has.
    const bool crlf = header_end >= 2 && text.substr(header_end - 2, 2) == "\r\n";
    std::string line = "current = " + number + (crlf ? "\r\n" : "\n");
    // A header at the very end without a line feed needs one first: "[table]" becomes "[table]",
    // "current = 2" on two lines.
    if (header_end == text.size() && !text.ends_with('\n')) line.insert(0, crlf ? "\r\n" : "\n");
    return std::string(text.substr(0, header_end)) + line + std::string(text.substr(header_end));
}

int PrintableWidth(const PrinterDefinition& printer, int res) {
    // Rounded down to whole dots: A4 with margins of 5 mm at 300 dpi is 200 x 300 / 25.4 = 2362.2,
    // so 2362. The small addition keeps an exact size, such as 2550 for Letter without margins,
    // from losing a dot to floating-point error.
    return static_cast<int>(std::floor((printer.media_width_mm - 2 * printer.margin_mm) *
                                       printer.res[res].x_dpi / 25.4 + 1e-9));
}

int PrintableHeight(const PrinterDefinition& printer, int res) {
    return static_cast<int>(std::floor((printer.media_height_mm - 2 * printer.margin_mm) *
                                       printer.res[res].y_dpi / 25.4 + 1e-9));
}

}  // namespace printer
