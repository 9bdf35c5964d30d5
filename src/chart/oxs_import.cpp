/*
 * Turns the text of an OXS file into a chart and loads it as the gridded source. Expat drives a
 * collector that stores stitches, back stitches and palette items as they come, with the palette
 * indices still as the file wrote them. After the parse those indices are turned into entries of
 * the chart's colours, because an index can be judged only once the palette is complete. The first
 * failure stops the parse and its text travels up as the reason. Loading closes the windows, reads
 * and resolves the file, then sets the shared palette and symbols, paints the window and hands
 * over the back stitches, in that order.
 */
#include "chart/oxs_import.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "chart/symbol_characters.h"
#include "chart/vekfont.h"
#include "gridding/gridded_source.h"
#include "imagefiles/image_loading.h"
#include "model/chart_colors.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

// A gridded source's limits: a side of the window's 16-bit coordinates, and
// few enough stitches that the chart of one stays a chart to print.
constexpr int kMaxSide = INT16_MAX;
// 4194304 stitches: 2048 by 2048 just fits, while 32767 by 200 is refused although both sides are
// within kMaxSide.
constexpr int64_t kMaxStitches = int64_t{1} << 22;
// No chart's file comes near this; a larger one is not read into memory.
constexpr std::streamoff kMaxFileBytes = std::streamoff{1} << 28;
// Pixels a stitch of the loaded source takes: 8 for a small chart, fewer
// for larger ones so that it stays near the screen's size.
constexpr int kLargestStitch = 8;
constexpr int kSourceSpan = 640;
// Stands in for a palette item that has no color attribute. Such an item is kept, and it is
// counted in missing_colors so that the user is told.
constexpr uint32_t kMagenta = 0xFF00FF;

// A full stitch as the file gives it. Its line is kept because the palindex is checked after the
// parse, when the parser can no longer tell where the stitch stood.
struct Placed {
    int line;
    int x, y, palindex;
};

// A back stitch before its colour is known: palindex is the file's index, and at.kept stays 0
// until resolve fills it in.
struct PlacedBackStitch {
    int line;
    BackStitch at;
    int palindex;
};

struct PaletteItem {
    int line;
    OxsColor color;
};

// What the parse collects; the palette is resolved once the whole file is read.
class OxsParser {
public:
    explicit OxsParser(XML_Parser parser) : parser_(parser) {}

    // Expat calls plain functions, so the object comes back through the user data that read_oxs
    // sets. That pointer must be set before the parse begins.
    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<OxsParser*>(data)->open(name, attributes);
    }
    static void XMLCALL end(void* data, const XML_Char*) { --static_cast<OxsParser*>(data)->depth_; }

    std::string error;
    std::string title;
    int width = 100, height = 100;  // the format's defaults
    double per_inch = 14;
    // Being a map, it is walked by rising index whatever order the file lists the items in, and
    // this decides the order of the chart's colours.
    std::map<int, PaletteItem> palette;  // by index
    std::vector<Placed> stitches;
    std::vector<PlacedBackStitch> back_stitches;
    // Tallies of what is dropped or replaced without failing the file; left_out_of turns them into
    // phrases.
    int part_stitches = 0, off_corner = 0, other_lines = 0, missing_colors = 0;
    std::map<std::string, int> objects;  // by objecttype

private:
    XML_Parser parser_;
    // Number of elements now open. It is 0 before the root, so an element's own depth is the value
    // before open raises it.
    int depth_ = 0;
    // Name of the latest element directly below the root. It need not be cleared at its end, since
    // an element at depth 2 lies inside the latest one opened at depth 1.
    std::string section_;
    // Palette items read so far, which is also the index given to an item that names none.
    int items_ = 0;

    int line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser_)); }

    // The first reason is kept, as later ones may only follow from it. XML_FALSE ends the parse
    // for good, so XML_Parse returns an error and read_oxs prefers this text to expat's own.
    void fail(const std::string& element, const std::string& why) {
        if (error.empty()) error = "line " + std::to_string(line()) + ": " + element + " " + why;
        XML_StopParser(parser_, XML_FALSE);
    }

    // Expat passes names and values by turns in one array ended by a null, hence the step of 2.
    // Null means the attribute is absent, which differs from an empty value.
    static const char* find(const XML_Char** attributes, const char* name) {
        for (int i = 0; attributes[i]; i += 2)
            if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
        return nullptr;
    }

    // A whole number attribute; fallback when absent, false (failed) when malformed.
    bool whole(const XML_Char** attributes, const char* element, const char* name, int& out,
               std::optional<int> fallback = std::nullopt) {
        const char* text = find(attributes, name);
        if (!text) {
            if (fallback) out = *fallback;
            else fail(element, std::string("has no ") + name);
            return fallback.has_value();
        }
        const char* end = text + std::strlen(text);
        // from_chars takes no leading space or plus sign, and the past == end test refuses a tail:
        // "12" passes, while " 12", "+12", "12.5" and an empty text fail. A number too large for
        // int fails through ec.
        const auto [past, ec] = std::from_chars(text, end, out);
        if (ec == std::errc() && past == end) return true;
        fail(element, std::string(name) + " \"" + text + "\" is not a whole number");
        return false;
    }

    bool number(const XML_Char** attributes, const char* element, const char* name, double& out) {
        const char* text = find(attributes, name);
        if (!text) {
            fail(element, std::string("has no ") + name);
            return false;
        }
        const char* end = text + std::strlen(text);
        const auto [past, ec] = std::from_chars(text, end, out);
        // from_chars also reads "inf" and "nan", so finiteness is tested separately before the
        // value reaches range checks and rounding.
        if (ec == std::errc() && past == end && std::isfinite(out)) return true;
        fail(element, std::string(name) + " \"" + text + "\" is not a number");
        return false;
    }

    // Sorts elements by depth: 0 is the root, 1 a section, 2 an entry of the section. Deeper
    // elements and unknown names are passed over. The depth is raised before the first return so
    // that it stays in step with end, which lowers it for every element closed.
    void open(const char* name, const XML_Char** attributes) {
        const int depth = depth_++;
        // Expat may still deliver a callback after XML_StopParser, and nothing more should be
        // collected once the file has failed.
        if (!error.empty()) return;
        if (depth == 0) {
            if (std::strcmp(name, "chart") != 0) fail(name, "is no OXS chart (its first element is not chart)");
            return;
        }
        if (depth == 1) {
            section_ = name;
            if (section_ == "properties") read_properties(attributes);
            return;
        }
        if (depth != 2) return;
        const std::string element = name;
        if (section_ == "palette" && element == "palette_item") read_palette_item(attributes);
        else if (section_ == "fullstitches" && element == "stitch") read_stitch(attributes);
        else if (section_ == "backstitches" && element == "backstitch") read_back_stitch(attributes);
        else if (section_ == "partstitches" && element == "partstitch") ++part_stitches;
        else if (section_ == "ornaments_inc_knots_and_beads" && element == "object") {
            const char* type = find(attributes, "objecttype");
            ++objects[type ? type : "object"];
        }
    }

    void read_properties(const XML_Char** attributes) {
        if (const char* t = find(attributes, "charttitle")) title = t;
        if (!whole(attributes, "properties", "chartwidth", width, 100) ||
            !whole(attributes, "properties", "chartheight", height, 100))
            return;
        // number treats a missing attribute as a failure, so its presence is tested first; without
        // it per_inch stays 14.
        if (find(attributes, "stitchesperinch") && !number(attributes, "properties", "stitchesperinch", per_inch))
            return;
        if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
            int64_t{width} * height > kMaxStitches)
            fail("properties", "chartwidth " + std::to_string(width) + " by chartheight " + std::to_string(height) +
                                   " is beyond a chart's " + std::to_string(kMaxStitches) + " stitches");
    }

    // Without index attributes the items are numbered 0, 1, 2 as they come, which makes the first
    // one the cloth. A missing color is tolerated, but a malformed one fails the file.
    void read_palette_item(const XML_Char** attributes) {
        int index;
        if (!whole(attributes, "palette_item", "index", index, items_)) return;
        ++items_;
        OxsColor c{"", "", 0, 0, 0, 0};
        if (const char* n = find(attributes, "number")) c.number = n;
        if (const char* n = find(attributes, "name")) c.name = n;
        const char* hex = find(attributes, "color");
        uint32_t rgb = kMagenta;
        if (!hex) {
            ++missing_colors;
        } else {
            const char* end = hex + std::strlen(hex);
            const auto [past, ec] = std::from_chars(hex, end, rgb, 16);
            // The length test refuses short forms and a leading "#", which makes seven characters.
            // "C72B3B" passes and gives red 199, green 43 and blue 59.
            if (end - hex != 6 || ec != std::errc() || past != end) {
                fail("palette_item", std::string("color \"") + hex + "\" is not a colour of six hex digits");
                return;
            }
        }
        c.red = uint8_t(rgb >> 16);
        c.green = uint8_t(rgb >> 8);
        c.blue = uint8_t(rgb);
        if (const char* s = find(attributes, "symbol")) c.symbol = symbol_of(s);
        // emplace leaves the map alone when the index is taken. Two items with one index would
        // leave it open which colour a stitch means, so the file is refused.
        if (!palette.emplace(index, PaletteItem{line(), c}).second)
            fail("palette_item", "index " + std::to_string(index) + " comes twice");
    }

    // A decimal code point or the character itself.
    static char32_t symbol_of(std::string_view text) {
        if (text.empty()) return 0;
        uint32_t code;
        const auto [past, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
        // The number is tried first, so "9829" is the heart U+2665, and a lone digit such as "5"
        // is code point 5 rather than the character 5. Beyond U+10FFFF there is no symbol.
        if (ec == std::errc() && past == text.data() + text.size()) return code <= 0x10FFFF ? code : 0;
        const Utf8Sequence q = utf8_sequence(text, 0);
        // A text longer than one character, such as "AB", gives no symbol.
        return q.length == text.size() ? q.character : 0;
    }

    // Checks the place but not the colour: palindex is left for resolve, since the palette may
    // still be incomplete here.
    void read_stitch(const XML_Char** attributes) {
        Placed p{line(), 0, 0, 0};
        if (!whole(attributes, "stitch", "x", p.x) || !whole(attributes, "stitch", "y", p.y) ||
            !whole(attributes, "stitch", "palindex", p.palindex))
            return;
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            fail("stitch", "at " + std::to_string(p.x) + "," + std::to_string(p.y) + " lies outside the " +
                               std::to_string(width) + " x " + std::to_string(height) + " chart");
        else stitches.push_back(p);
    }

    // Ends are corners of squares, not squares, so x may equal width and y may equal height,
    // unlike a full stitch's. Coordinates are read as fractions because an end between corners is
    // counted as left out instead of failing the file as malformed.
    void read_back_stitch(const XML_Char** attributes) {
        const char* type = find(attributes, "objecttype");
        if (type && std::strcmp(type, "backstitch") != 0) {
            ++other_lines;
            return;
        }
        double c[4];
        const char* names[4] = {"x1", "y1", "x2", "y2"};
        for (int i = 0; i < 4; ++i)
            if (!number(attributes, "backstitch", names[i], c[i])) return;
        PlacedBackStitch b{line(), {}, 0};
        if (!whole(attributes, "backstitch", "palindex", b.palindex)) return;
        for (int i = 0; i < 4; ++i) {
            // Odd places in c are y coordinates and are held to the height, even ones are x and
            // are held to the width.
            const int limit = i % 2 ? height : width;
            if (c[i] < 0 || c[i] > limit) {
                fail("backstitch", "from " + corner(c[0], c[1]) + " to " + corner(c[2], c[3]) +
                                       " lies outside the " + std::to_string(width) + " x " +
                                       std::to_string(height) + " chart");
                return;
            }
            if (c[i] != std::floor(c[i])) {
                ++off_corner;
                return;
            }
        }
        // The casts lose nothing: each value is whole by now and at most a side of the chart,
        // which is no more than INT16_MAX.
        b.at = {int16_t(c[0]), int16_t(c[1]), int16_t(c[2]), int16_t(c[3]), 0};
        back_stitches.push_back(b);
    }

    static std::string corner(double x, double y) {
        auto text = [](double v) {
            char s[32];
            std::snprintf(s, sizeof s, "%g", v);
            return std::string(s);
        };
        return text(x) + "," + text(y);
    }
};

std::string phrase(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A count of 0 adds no phrase, so an empty list means there is nothing to report. The objects come
// in the alphabetical order of their types, as the map keeps them.
std::vector<std::string> left_out_of(const OxsParser& p) {
    std::vector<std::string> out;
    if (p.part_stitches) out.push_back(phrase(p.part_stitches, "part stitch", "part stitches"));
    for (const auto& [type, count] : p.objects) out.push_back(std::to_string(count) + " " + type);
    if (p.other_lines) out.push_back(phrase(p.other_lines, "line of another kind", "lines of other kinds"));
    if (p.off_corner)
        out.push_back(phrase(p.off_corner, "back stitch off the stitch corners", "back stitches off the stitch corners"));
    if (p.missing_colors)
        out.push_back(phrase(p.missing_colors, "palette item without a color (shown magenta)",
                             "palette items without a color (shown magenta)"));
    return out;
}

// The chart from what was parsed: palette indices become entries of colors,
// the cloth (index 0, or the first item) none; "" or why not.
std::string resolve(const OxsParser& p, int max_colors, OxsChart& chart) {
    // Index 0 is the cloth if the palette has it; otherwise the lowest index is. A palette of 3, 1
    // and 2 makes 1 the cloth. With an empty palette the cloth is 0, so stitches of index 0 still
    // pass.
    const int cloth = p.palette.count(0) || p.palette.empty() ? 0 : p.palette.begin()->first;
    std::map<int, bool> used;
    for (const Placed& s : p.stitches) used[s.palindex] = true;
    for (const PlacedBackStitch& b : p.back_stitches) used[b.palindex] = true;
    auto unknown = [&](int line, const char* element, int palindex) {
        return "line " + std::to_string(line) + ": " + element + " palindex " + std::to_string(palindex) +
               " is not in the palette";
    };
    // Both checks must come before entry is read below: its [] would quietly give entry 0 to an
    // unknown index. A full stitch may name the cloth and becomes bare, but a back stitch may not.
    for (const Placed& s : p.stitches)
        if (s.palindex != cloth && !p.palette.count(s.palindex)) return unknown(s.line, "stitch", s.palindex);
    for (const PlacedBackStitch& b : p.back_stitches)
        if (b.palindex == cloth || !p.palette.count(b.palindex)) return unknown(b.line, "backstitch", b.palindex);

    // Every colour of the palette while a chart can keep them all, else the used ones.
    const bool all = int(p.palette.size()) - 1 <= max_colors;
    std::map<int, int> entry;
    for (const auto& [index, item] : p.palette) {
        if (index == cloth || (!all && !used.count(index))) continue;
        // Entries close the gaps between indices: with cloth 0 and items 2 and 5, item 2 becomes
        // entry 0 and item 5 entry 1.
        entry[index] = int(chart.colors.size());
        chart.colors.push_back(item.color);
    }
    if (int(chart.colors.size()) > max_colors)
        return "the palette uses " + std::to_string(chart.colors.size()) + " colours; a chart keeps at most " +
               std::to_string(max_colors);

    chart.title = p.title;
    chart.width = p.width;
    chart.height = p.height;
    // Rounded to the nearest whole count and kept from 1 to 255: 13.6 becomes 14 and 0.2 becomes
    // 1.
    chart.stitches_per_inch = std::clamp(int(std::lround(p.per_inch)), 1, 255);
    // Squares that no stitch names stay -1, bare cloth. Where two stitches name the same square,
    // the later one in the file wins.
    chart.stitches.assign(size_t(p.width) * size_t(p.height), -1);
    for (const Placed& s : p.stitches)
        chart.stitches[size_t(s.y) * size_t(p.width) + size_t(s.x)] = s.palindex == cloth ? -1 : entry[s.palindex];
    for (const PlacedBackStitch& b : p.back_stitches) {
        BackStitch at = b.at;
        at.kept = int8_t(entry[b.palindex]);
        chart.back_stitches.push_back(at);
    }
    return "";
}

bool read_whole_file(const char* path, std::string& text) {
    // Opened at its end so that tellg gives the size, which is checked before memory is taken for
    // the text. An empty file still reads as a success and is then refused by the parser.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) return false;
    text.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(text.data(), size));
}

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The glyph whose character is ch; -1 for none.
int glyph_of(char32_t ch) {
    // symbol_character gives 0 past its last glyph, which ends the search. A ch of 0 means no
    // symbol and skips the loop.
    for (int g = 0; ch && symbol_character(g); ++g)
        if (symbol_character(g) == ch) return g;
    return -1;
}

// The kept colours, their symbols and the chart's colour flags from the file's palette.
void take_colors(const OxsChart& chart) {
    set_source_color_mapping();
    colormap.count = uint8_t(chart.colors.size());
    // The file's colours fill the first places without gaps. Places beyond colormap.count are
    // switched off, so that no earlier chart's colours stay on.
    for (int k = 0; k < kMaxKeptColors; ++k) out_config.color_on[k] = k < colormap.count;
    for (int k = 0; k < colormap.count; ++k) {
        const OxsColor& c = chart.colors[size_t(k)];
        // The 8-bit channel goes into the high byte of the 16-bit one: 255 becomes 65280.
        output_palette[kept_color_index(k)] = {uint16_t(c.red << 8), uint16_t(c.green << 8), uint16_t(c.blue << 8)};
        // A symbol that has no glyph here leaves the one symbol_map already holds for this colour.
        if (const int g = glyph_of(c.symbol); g >= 0) symbol_map[k] = int8_t(g);
    }
    set_fixed_chart_entries(output_palette);
    write_palette(output_palette, 0, last_chart_index());
}

// Opens the gridded source window on the chart's stitches, each a block of s by s pixels.
uint8_t paint_source(const OxsChart& chart) {
    // Whole division, then clamped: a longer side of 100 stitches gives 6 pixels, 60 gives 10 and
    // is cut to 8, 1000 gives 0 and is raised to 1. A stitch takes more than one pixel only up to
    // 320 stitches, so the pixel sizes below fit 16 bits.
    const int s = std::clamp(kSourceSpan / std::max(chart.width, chart.height), 1, kLargestStitch);
    reduced = {int16_t(chart.width), int16_t(chart.height), int16_t(s), int16_t(s), int16_t(chart.width * s),
               int16_t(chart.height * s), 0, 0, 0};
    Window& source = windowarray[kSourceWindow];
    source.width = source.bitmap_width = reduced.width;
    source.height = source.bitmap_height = reduced.height;
    if (open_window(&source)) return 1;
    _metaPort* previous;
    // Drawing goes to the current port, so the source's is made current for the loop and the
    // former one is put back before the refresh.
    change_port(source.port, &previous);
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x) {
            const int k = chart.stitches[size_t(y) * size_t(chart.width) + size_t(x)];
            PenColor(k < 0 ? kWhiteIndex : kept_color_index(k));
            // The corners are the stitch's first and last pixels: with s 8, column 3 runs from 24
            // to 31 and column 4 begins at 32.
            const _rect block = {int16_t(x * s), int16_t(y * s), int16_t(x * s + s - 1), int16_t(y * s + s - 1)};
            PaintRect(&block);
        }
    SetPort(previous);
    source.refresh(&source);
    return 0;
}

}  // namespace

// Works on the text alone and touches no window or shared chart state. When error is not empty the
// chart may be partly filled, so callers must look at error first.
OxsReading read_oxs(std::string_view xml, int max_colors) {
    OxsReading reading;
    if (xml.size() > size_t(INT32_MAX)) {
        reading.error = "the file is too large";
        return reading;
    }
    // Naming an encoding here overrides the one the file declares.
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        reading.error = "no memory for the XML parser";
        return reading;
    }
    OxsParser p(parser);
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(parser, OxsParser::start, OxsParser::end);
    // The whole text goes in as one final piece, so an element left open at the end is an error.
    // Expat takes the length as an int, which the size test above ensures.
    const bool parsed = XML_Parse(parser, xml.data(), int(xml.size()), XML_TRUE) == XML_STATUS_OK;
    // A parse stopped by fail also ends here but already has its reason; this one is for XML that
    // is not well formed. The line must be asked for before the parser is freed.
    if (!parsed && p.error.empty())
        p.error = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                  XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    reading.error = p.error.empty() ? resolve(p, max_colors, reading.chart) : p.error;
    if (reading.error.empty()) reading.left_out = left_out_of(p);
    return reading;
}

// The windows are closed before the file is looked at, so they are gone even if the load fails.
// The file is read and resolved completely before the colours change, so a refused file leaves the
// palette and symbols as they were.
uint8_t load_oxs_source(const char* path) {
    close_all_windows();
    set_pointer(0);
    std::string text;
    if (!read_whole_file(path, text)) {
        std::snprintf(msg, kMsgSize, "Cannot read the OXS file %s", base_name(path));
        show_err(msg);
        return 1;
    }
    const OxsReading reading = read_oxs(text, max_kept_colors());
    if (!reading.error.empty()) {
        const std::string why = std::string(base_name(path)) + " is not a chart to open: " + reading.error;
        show_err(why.c_str());
        return 1;
    }
    windowarray[kSourceWindow].title = "Source";
    take_colors(reading.chart);
    if (paint_source(reading.chart) != 0) return 1;
    // Handed over once the window is open, so a failure in paint_source leaves the former list in
    // place.
    back_stitches = reading.chart.back_stitches;
    // What was left out is a notice and not a failure: the chart is already loaded and 0 is
    // returned.
    if (!reading.left_out.empty()) {
        std::string note = std::string("Left out of ") + base_name(path) + ", which a chart here cannot hold:";
        for (size_t i = 0; i < reading.left_out.size(); ++i) note += (i ? ", " : " ") + reading.left_out[i];
        show_err(note.c_str());
    }
    return 0;
}

// The directory test guards the OXS half, so a directory named like a chart is not offered as one;
// graphics_file_filter makes its own judgement of directories.
uint8_t gridded_source_file_filter(const char* name, uint8_t attributes) {
    return graphics_file_filter(name, attributes) || (!(attributes & kAttrDirectory) && is_oxs_path(name));
}
