/*
 * Writes a chart as Open cross stitch XML and records which windows' work the saved file now
 * holds. A save reads the stitches of the gridded source or the output chart once, pairs each kept
 * colour with a thread, builds an OxsChart and turns that into text. The same stitches are then
 * compared with both windows, so a window counts as saved only when the file would give its
 * stitches back. Colours, symbols, back stitches and the repeat come from shared model state, so
 * that state must not change during a save.
 */
#include "chart/oxs_export.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "chart/stitch_colors.h"
#include "chart/symbol_characters.h"
#include "chart/vekfont.h"
#include "gridding/kept_threads.h"
#include "imagefiles/output_file.h"
#include "model/chart_colors.h"
#include "model/chart_stitches.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

// The length of the UTF-8 sequence at s[i] of a character XML allows, 0 when there is none.
size_t utf8_length(const std::string& s, size_t i) {
    const Utf8Sequence q = utf8_sequence(s, i);
    const char32_t c = q.character;
    // Leaves out the control characters other than tab, line feed and carriage return, the
    // surrogates, and U+FFFE and U+FFFF. One of these in an attribute would make the whole
    // document ill-formed.
    const bool xml_char = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
                          (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    return xml_char ? q.length : 0;
}

// A text as an attribute value between double quotes.
std::string attribute(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = utf8_length(text, i);
        // A rejected position costs one '?' and moves on a single byte, so the loop advances even
        // on broken text and picks up again at the next readable character.
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        // Looking at the first byte is enough: the escaped characters are all ASCII, and no byte
        // of a longer UTF-8 sequence has an ASCII value.
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Kept as characters: a parser turns raw white space into spaces.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out.append(text, i, n);
        }
        i += n;
    }
    return out;
}

std::string hex_color(uint8_t r, uint8_t g, uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", r, g, b);
    return text;
}

// The file name without directory and last extension: "charts/rose.v2.oxs" gives "rose.v2". A dot
// in first place is kept, so ".oxs" stays ".oxs" and does not become an empty title.
std::string base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// False (shown) when there is no chart of from to export.
bool has_stitches(PieceStitches from) {
    const Window& source = windowarray[kSourceWindow];
    if (from == PieceStitches::kOutputChart) {
        if (chart_drawn()) return true;
        show_err("There is no Output Brush to save as OXS");
        return false;
    }
    if ((source.flags & WIN_OPEN) && source.port) return true;
    show_err("There is no Gridded (Source) Brush to save as OXS");
    return false;
}

// A window's or a file's stitches, row by row from the top.
struct StitchPixels {
    int width = 0, height = 0;
    std::vector<int32_t> pixels;  // empty without the window
};

// For the source this is the piece, repeats included. An undrawn chart gives 0 x 0 without pixels;
// the chart's byte pixels are widened so that both kinds compare alike.
StitchPixels stitches_of(PieceStitches from) {
    if (from == PieceStitches::kGriddedSource) return {piece_stitches_x(), piece_stitches_y(), stitch_pixels()};
    if (!chart_drawn()) return {};
    const std::vector<uint8_t> piece = chart_stitches.piece();
    return {chart_stitches.piece_width(), chart_stitches.height, {piece.begin(), piece.end()}};
}

// The entry of the file's colours a stitch has: its kept colour, or -1 for
// the cloth (anything else).
int file_entry(int32_t pixel) {
    // A kept colour at or past colormap.count has no palette item in the file, so it becomes cloth
    // too.
    const int k = kept_color_at(pixel);
    return k >= 0 && k < colormap.count ? k : -1;
}

// Whether an OXS file of file's stitches holds window's whole: the same
// stitches, none of them anything the file turns into cloth but white.
bool holds(const StitchPixels& file, const StitchPixels& window) {
    // Equal sizes also make the shared index valid: file.pixels must have one entry for each
    // stitch of its width and height.
    if (window.pixels.empty() || window.width != file.width || window.height != file.height) return false;
    for (size_t i = 0; i < window.pixels.size(); ++i) {
        const int32_t pixel = window.pixels[i];
        // Two unkept colours both map to -1 and would pass as equal, though the file stores
        // neither; hence the separate test that a cloth stitch in the window is really white.
        if ((file_entry(pixel) < 0 && pixel != kWhiteIndex) || file_entry(pixel) != file_entry(file.pixels[i]))
            return false;
    }
    return true;
}

// The windows whose work a file of these stitches holds. A repeated
// source's file holds the whole piece, which loads as a larger source; a
// chart's touched-up colour bars are in no file.
std::vector<int> windows_held(const StitchPixels& file) {
    std::vector<int> held;
    // The two tests are independent: when source and chart show the same stitches, one file can
    // hold both windows.
    if (!pattern_repeat.repeats() && holds(file, stitches_of(PieceStitches::kGriddedSource)))
        held.push_back(kSourceWindow);
    if (chart_drawn() && chart_stitches.bars_blank() && holds(file, stitches_of(PieceStitches::kOutputChart)))
        held.push_back(kOutputWindow);
    return held;
}

OxsChart oxs_chart(const std::string& title, const std::vector<Thread>& threads, const StitchPixels& stitches) {
    const std::vector<ThreadMatch> matches = match_kept_colors(threads);

    OxsChart chart;
    chart.title = title;
    chart.width = stitches.width;
    chart.height = stitches.height;
    const int kept = colormap.count;
    for (int k = 0; k < kept; ++k) {
        // The placeholder name stands when no thread matched. The number then stays empty, and
        // oxs_text leaves that attribute out.
        const KeptRgb c = kept_rgb(k);
        OxsColor color{"", "Kept color " + std::to_string(k), c.red, c.green, c.blue,
                       symbol_character(symbol_map[k])};
        if (const Thread* t = matches[k].thread) {
            color.number = thread_label(thread_maker, *t);
            color.name = t->name;
        }
        chart.colors.push_back(color);
    }

    // Without pixels the size must be zero as well, since oxs_text indexes stitches by width and
    // height.
    if (stitches.pixels.empty()) chart.width = chart.height = 0;
    chart.stitches.reserve(stitches.pixels.size());
    for (const int32_t pixel : stitches.pixels) chart.stitches.push_back(file_entry(pixel));
    for (const BackStitch& b : piece_back_stitches())
        if (b.kept < kept) chart.back_stitches.push_back(b);
    return chart;
}

}  // namespace

// Expects chart.stitches to hold width x height entries, row by row. Item 0 is the cloth, so each
// colour entry is written one higher: entry 2 becomes palindex 3, for stitches and back stitches
// alike.
std::string oxs_text(const OxsChart& chart) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n";
    out += "<format comments01=\"Open cross stitch: the palette's item 0 is the cloth; one full stitch per "
           "stitch of the chart; back stitches between stitch corners\"/>\n";
    out += "<properties oxsversion=\"1.0\" software=\"Tessivar Stitch Editor\" chartwidth=\"" +
           std::to_string(chart.width) + "\" chartheight=\"" + std::to_string(chart.height) + "\" charttitle=\"" +
           attribute(chart.title) + "\" stitchesperinch=\"" + std::to_string(chart.stitches_per_inch) +
           "\" stitchesperinch_y=\"" + std::to_string(chart.stitches_per_inch) + "\" palettecount=\"" +
           std::to_string(chart.colors.size()) + "\"/>\n";

    out += "<palette>\n<palette_item index=\"0\" number=\"cloth\" name=\"cloth\" color=\"FFFFFF\"/>\n";
    for (size_t i = 0; i < chart.colors.size(); ++i) {
        const OxsColor& c = chart.colors[i];
        out += "<palette_item index=\"" + std::to_string(i + 1) + "\"";
        if (!c.number.empty()) out += " number=\"" + attribute(c.number) + "\"";
        out += " name=\"" + attribute(c.name) + "\" color=\"" + hex_color(c.red, c.green, c.blue) + "\"";
        if (c.symbol) {
            out += " symbol=\"" + attribute(to_utf8(c.symbol)) + "\"";
        }
        out += "/>\n";
    }
    out += "</palette>\n<fullstitches>\n";
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x) {
            const int entry = chart.stitches[static_cast<size_t>(y) * chart.width + x];
            // Cloth is left unwritten; a reader sees it as a position without a stitch.
            if (entry < 0) continue;
            out += "<stitch x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" palindex=\"" +
                   std::to_string(entry + 1) + "\"/>\n";
        }
    out += "</fullstitches>\n<backstitches>\n";
    for (size_t i = 0; i < chart.back_stitches.size(); ++i) {
        const BackStitch& b = chart.back_stitches[i];
        out += "<backstitch x1=\"" + std::to_string(b.x1) + "\" y1=\"" + std::to_string(b.y1) + "\" x2=\"" +
               std::to_string(b.x2) + "\" y2=\"" + std::to_string(b.y2) + "\" palindex=\"" +
               std::to_string(b.kept + 1) + "\" objecttype=\"backstitch\" sequence=\"" + std::to_string(i) + "\"/>\n";
    }
    out += "</backstitches>\n</chart>\n";
    return out;
}

OxsChart current_oxs_chart(const std::string& title, const std::vector<Thread>& threads, PieceStitches from) {
    return oxs_chart(title, threads, stitches_of(from));
}

bool is_oxs_path(const char* path) {
    const size_t n = std::strlen(path);
    // The length test keeps the pointer from stepping before the start of a short path. Case is
    // ignored, so "ROSE.OXS" counts.
    return n >= 4 && strcasecmp(path + n - 4, ".oxs") == 0;
}

uint8_t save_oxs(const char* path, const char* title_path, PieceStitches from) {
    std::vector<Thread> threads;
    // The stitches are checked first, so a missing chart is reported before the thread list is
    // read.
    if (!has_stitches(from) || !read_maker_threads(threads)) return 1;
    return save_oxs(path, title_path, threads, from);
}

uint8_t save_oxs(const char* path, const char* title_path, const std::vector<Thread>& threads, PieceStitches from) {
    if (!has_stitches(from)) return 1;
    // Taken once and used for both the text and windows_held, so the comparison is made with
    // exactly what was written.
    const StitchPixels stitches = stitches_of(from);
    const std::string text = oxs_text(oxs_chart(base_name(title_path), threads, stitches));
    bool written;
    {
        OutputFile file(path);
        // commit is reached only after every byte was accepted; a short write skips it and counts
        // as a failure. The block ends the file's life before msg is read below.
        written = file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && file.commit();
    }
    if (written) {
        note_back_stitches_saved();
        note_saved(windows_held(stitches), path);
        return 0;
    }
    // The file leaves its reason in msg as it goes.
    show_err((std::string("Error! Output Save Failed\n") + msg).c_str());
    return 1;
}
