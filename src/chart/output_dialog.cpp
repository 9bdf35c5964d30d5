#include "chart/output_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chart/output_settings.h"
#include "model/chart_colors.h"
#include "model/knit_rows.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/metastuf.h"
#include "toolkit/xy_requester.h"

namespace {

constexpr int kLayoutWidth = 320, kLayoutHeight = 200;

enum : int16_t {
    kFillColors = 0,
    kFirstColor = 1,  // 1 to 20: kept colours 0 to 19
    kGridRules = 21,
    kSymbols,
    kNumeric,
    kEdgesOnly,
    kColorbars,
    kDotted,
    kGridLines,
    kNumbering,
    kOk,
    kCancel,
    kSquareX,
    kSquareY,
    kRuleX,
    kRuleY,
    kRepeatX,
    kRepeatY,
    kKnitRows,
    kGadgets
};
constexpr int kSwatches = 19;  // colours 0 to 18; the last toggle has none
constexpr int kNumberingModes = 4;

// The kind decides in make_gadget how text, label and flags are set. kNumbering looks like a
// toggle but steps through several modes, so it gets no ticked image.
enum class Kind { kToggle, kNumbering, kButton, kField };

// One gadget in layout coordinates.
struct Place {
    // Right and bottom are inclusive: a toggle from left to left + 8 and top to top + 6 covers 9 x
    // 7 pixels, the size of the check box art.
    int16_t left, top, right, bottom;
    const char* label;
    char key;
    Kind kind;
};

constexpr Place toggle(int left, int top, const char* label, char key) {
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + 8),
            static_cast<int16_t>(top + 6), label, key, Kind::kToggle};
}

// Three columns of colour toggles, 13 apart: colours 0-6, 7-12, 13-19.
constexpr Place color_toggle(int k) {
    // Colour 8, for example, falls in column 1, row 8 - 7 = 1, so its toggle starts at 28 + 37 =
    // 65 across and 34 + 13 = 47 down.
    const int column = k < 7 ? 0 : k < 13 ? 1 : 2;
    const int row = k - (column == 0 ? 0 : column == 1 ? 7 : 13);
    return toggle(28 + 37 * column, 34 + 13 * row, nullptr, 0);
}

constexpr std::array<Place, kGadgets> kPlaces = [] {
    std::array<Place, kGadgets> p{};
    p[kFillColors] = toggle(30, 12, "Output", 'c');
    for (int k = 0; k < kMaxKeptColors; ++k) p[kFirstColor + k] = color_toggle(k);
    p[kGridRules] = toggle(16, 135, "Grid Rules", 'g');
    p[kSymbols] = toggle(138, 62, "Output as Symbols", 'o');
    p[kNumeric] = toggle(138, 74, "Numerical Symbols", 'n');
    p[kEdgesOnly] = toggle(138, 86, "Show Edges Only", 's');
    p[kColorbars] = toggle(138, 103, "Add Colorbars", 'a');
    p[kDotted] = toggle(138, 117, "Dotted Grid", 'd');
    p[kGridLines] = toggle(138, 131, "Output Grid", 'O');
    p[kNumbering] = toggle(138, 145, "Row/Col Numbering", 'r');
    p[kNumbering].kind = Kind::kNumbering;
    p[kOk] = {166, 162, 209, 177, "OK", '\r', Kind::kButton};
    p[kCancel] = {217, 162, 275, 177, "Cancel", 'c', Kind::kButton};
    p[kSquareX] = {216, 15, 251, 24, "X", 'x', Kind::kField};
    p[kSquareY] = {174, 39, 209, 48, "Y", 'y', Kind::kField};
    p[kRuleX] = {16, 164, 51, 173, "X", 'X', Kind::kField};
    p[kRuleY] = {74, 164, 109, 173, "Y", 'Y', Kind::kField};
    // The knitting choices share the bottom row, clear of the longer labels
    // above them when the system font is as large as the 320 x 200 layout.
    p[kRepeatX] = {206, 184, 223, 193, "X", 'e', Kind::kField};
    p[kRepeatY] = {240, 184, 257, 193, "Y", 'E', Kind::kField};
    p[kKnitRows] = toggle(16, 185, "Knit Rows", 'k');
    return p;
}();

// Artwork, '#' ink and '.' paper: the check box empty and ticked (9 x 7),
// and the numbering modes 1 to 3 (8 x 7): columns counted from the left,
// from the right, outward from the middle.
constexpr int kArtRows = 7;
using Art = std::array<const char*, kArtRows>;
constexpr Art kEmptyBox = {"#########", "#.......#", "#.......#", "#.......#",
                           "#.......#", "#.......#", "#########"};
constexpr Art kTick = {"#########", "#......##", "#.....#.#", "##...#..#",
                       "#.#.#...#", "#..#....#", "#########"};
constexpr Art kNumberingIcons[kNumberingModes - 1] = {
    {"#.......", "#....#..", "#.....#.", "########", "#.....#.", "#....#..", "#......."},
    {".......#", "..#....#", ".#.....#", "########", ".#.....#", "..#....#", ".......#"},
    {"...##...", ".#.##.#.", "#..##..#", "########", "#..##..#", ".#.##.#.", "...##..."},
};

// The images as drawn: one byte per pixel, each art pixel factor x factor.
std::vector<uint8_t> empty_box_image, tick_image;
// Element m - 1 belongs to mode m; mode 0 has no icon of its own and shows the empty box.
std::vector<uint8_t> numbering_images[kNumberingModes - 1];

// Returns the header followed directly by the pixels, row by row. Dividing the coordinates by
// factor repeats each art pixel: at factor 2 the 9 x 7 box becomes 18 x 14, which is 252 bytes
// after the header.
std::vector<uint8_t> image_of(const Art& art, int factor, int16_t ink, int16_t paper) {
    const int width = static_cast<int>(std::strlen(art[0])) * factor, height = kArtRows * factor;
    const imageHdr header{static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 0,
                          static_cast<int16_t>(width), 8, 1};
    std::vector<uint8_t> image(sizeof header + static_cast<size_t>(width) * height);
    std::memcpy(image.data(), &header, sizeof header);
    uint8_t* pixel = image.data() + sizeof header;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *pixel++ = static_cast<uint8_t>(art[y / factor][x / factor] == '#' ? ink : paper);
    return image;
}

// The ink and paper indices are fixed into the pixels here, so a change of lightColor or darkColor
// needs new images. Replacing the vectors can also move their storage, so gadgets loaded earlier
// must not be used until they are loaded again.
void make_images(int factor) {
    empty_box_image = image_of(kEmptyBox, factor, lightColor, darkColor);
    tick_image = image_of(kTick, factor, lightColor, darkColor);
    for (int m = 1; m < kNumberingModes; ++m)
        numbering_images[m - 1] = image_of(kNumberingIcons[m - 1], factor, lightColor, darkColor);
}

// The result points into the vector and is valid only until that vector is reassigned.
char* as_text(std::vector<uint8_t>& image) { return reinterpret_cast<char*>(image.data()); }

// The mode must lie between 0 and 3, since it indexes the icons unchecked.
char* numbering_icon(int mode) {
    return mode == 0 ? as_text(empty_box_image) : as_text(numbering_images[mode - 1]);
}

// Layout coordinates on the screen.
struct Scaled {
    OutputFormScale s;
    int16_t x(int v) const { return static_cast<int16_t>(s.left + s.factor * v); }
    int16_t y(int v) const { return static_cast<int16_t>(s.top + s.factor * v); }
    int16_t length(int v) const { return static_cast<int16_t>(s.factor * v); }
    // The last screen row a layout row covers, for text baselines.
    int16_t baseline(int v) const { return static_cast<int16_t>(y(v + 1) - 1); }
    // The right edge is the start of the next layout pixel less one, so that the last pixel is
    // covered in full. At factor 2 with no margin, 28 to 36 becomes 56 to 73, 18 pixels, matching
    // the scaled box image.
    _rect rect(const Place& p) const {
        _rect r;
        SetRect(&r, x(p.left), y(p.top), x(p.right + 1) - 1, y(p.bottom + 1) - 1);
        return r;
    }
};

// How far above a rectangle's bottom a line of the system font sits when it
// is centred in the rectangle's height.
int16_t centring_rise(const _rect& r) {
    // An odd spare pixel goes below the text: a rectangle 21 high with a line height of 8 leaves
    // 13, of which 7 are below and 6 above.
    const int spare = r.Ymax - r.Ymin + 1 - cY;
    return static_cast<int16_t>(spare - spare / 2);
}

Gadget gadgets[kGadgets];
char square_x_text[8], square_y_text[8], rule_x_text[8], rule_y_text[8];
char repeat_x_text[8], repeat_y_text[8];
constexpr int16_t kFieldChars = 3;

char* field_buffer(int16_t i) {
    switch (i) {
    case kSquareX: return square_x_text;
    case kSquareY: return square_y_text;
    case kRuleX: return rule_x_text;
    case kRepeatX: return repeat_x_text;
    case kRepeatY: return repeat_y_text;
    default: return rule_y_text;
    }
}

// Builds the gadget afresh with state 0, so load_gadgets has to set the states afterwards.
Gadget make_gadget(int16_t i, const Scaled& at) {
    const Place& p = kPlaces[i];
    Gadget g{};
    // The links point at neighbours in the static array, so they hold even before the next element
    // has been filled in; the last one ends the list with null.
    g.next = i + 1 < kGadgets ? &gadgets[i + 1] : nullptr;
    g.label = p.label;
    g.rect = at.rect(p);
    g.label_rise = centring_rise(g.rect);
    g.key = p.key;
    g.pen = g.back = -1;
    g.flags = GAD_FIXED_RECT | GAD_SHADOW;
    const int16_t width = static_cast<int16_t>(g.rect.Xmax - g.rect.Xmin + 1);
    switch (p.kind) {
    case Kind::kToggle:
    case Kind::kNumbering:
        // The label stands right of the box, 4 layout pixels away.
        g.label_offset = static_cast<int16_t>(-(width + at.length(4)));
        g.text = as_text(empty_box_image);
        g.flags |= GAD_TOGGLE | GAD_IMAGE;
        if (p.kind == Kind::kNumbering)
            g.flags |= GAD_NO_TOGGLE;
        else
            g.alt_image = tick_image.data();
        break;
    case Kind::kButton:
        // The negative offset moves the label into the button: a width of 88 and a label of 32
        // give -28, leaving 28 on either side.
        g.label_offset = static_cast<int16_t>(-(width - StringWidth(p.label)) / 2);
        g.flags |= GAD_BUTTON;
        break;
    case Kind::kField:
        // The gadget works on the shared buffer itself, which is where chosen() later takes the
        // text from.
        g.text = field_buffer(i);
        g.max_chars = kFieldChars;
        g.text_x = static_cast<int16_t>(g.rect.Xmin + at.length(2));
        g.text_y = static_cast<int16_t>(g.rect.Ymax - g.label_rise);
        g.flags |= GAD_STRING | GAD_KEEP_BUFFER;
        break;
    }
    return g;
}

// Keeps the mode and its picture in step. It draws nothing; the caller has to refresh the gadget.
void set_numbering(int16_t mode) {
    Gadget& g = gadgets[kNumbering];
    g.state = mode;
    g.text = numbering_icon(mode);
}

void load_gadgets(const OutputChoice& c, const Scaled& at) {
    for (int16_t i = 0; i < kGadgets; ++i) gadgets[i] = make_gadget(i, at);
    for (int k = 0; k < kMaxKeptColors; ++k) gadgets[kFirstColor + k].state = c.color_on[k];
    gadgets[kFillColors].state = c.fill_colors;
    gadgets[kGridRules].state = c.grid_rules;
    gadgets[kSymbols].state = c.symbols;
    gadgets[kNumeric].state = c.numeric;
    gadgets[kEdgesOnly].state = c.edges_only;
    gadgets[kColorbars].state = c.colorbars;
    gadgets[kDotted].state = c.dotted;
    gadgets[kGridLines].state = c.grid_lines;
    gadgets[kKnitRows].state = knit_row_numbers;
    std::snprintf(repeat_x_text, sizeof repeat_x_text, "%d", pattern_repeat.across);
    std::snprintf(repeat_y_text, sizeof repeat_y_text, "%d", pattern_repeat.down);
    set_numbering(static_cast<int16_t>(c.numbering % kNumberingModes));
}

OutputChoice chosen() {
    OutputChoice c{square_x_text, square_y_text, rule_x_text, rule_y_text, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Switches are reduced to 0 or 1. Numbering is read without this helper below, as modes 2 and
    // 3 would otherwise be lost.
    const auto state = [](int16_t i) { return static_cast<uint8_t>(gadgets[i].state != 0); };
    for (int k = 0; k < kMaxKeptColors; ++k) c.color_on[k] = state(static_cast<int16_t>(kFirstColor + k));
    c.fill_colors = state(kFillColors);
    c.grid_rules = state(kGridRules);
    c.symbols = state(kSymbols);
    c.numeric = state(kNumeric);
    c.edges_only = state(kEdgesOnly);
    c.colorbars = state(kColorbars);
    c.dotted = state(kDotted);
    c.grid_lines = state(kGridLines);
    c.numbering = static_cast<uint8_t>(gadgets[kNumbering].state);
    return c;
}

// The swatch of a colour toggle: its rectangle moved 18 layout pixels left,
// in the colour's index, with a shadow frame around it.
void draw_swatch(int16_t i, const Scaled& at) {
    // A copy, so the gadget's own rectangle stays where it is.
    _rect r = gadgets[i].rect;
    OffsetRect(&r, static_cast<int16_t>(-at.length(18)), 0);
    PenColor(kept_color_index(i - kFirstColor));
    PaintRect(&r);
    // Negative insets enlarge the rectangle, which puts the frame 2 pixels outside the swatch at
    // the sides and 1 above and below.
    InsetRect(&r, -2, -1);
    frame_rect(&r, 5);
}

void draw_form(const Scaled& at) {
    // A colour the display cannot keep has no entry of its own (on 16
    // colours its index would show another kept colour's): no swatch.
    const int swatches = std::min(kSwatches, max_kept_colors());
    for (int16_t i = 0; i < kGadgets; ++i) {
        PenColor(lightColor);
        BackColor(darkColor);
        set_gadget(&gadgets[i], -1, -1);
        if (i >= kFirstColor && i < kFirstColor + swatches) draw_swatch(i, at);
    }
    PenColor(lightColor);
    const Place& rule = kPlaces[kRuleX];
    const Place& grid = kPlaces[kSquareX];
    const Place& fill = kPlaces[kFillColors];
    print_at(at.x(rule.left), at.baseline(rule.top - 4), "Rule Spacing");
    print_at(at.x(grid.left - 35), at.baseline(grid.top - 4), "Grid Size");
    // The second line of the toggle's label, a line of the font under its first.
    const Gadget& output = gadgets[kFillColors];
    print_at(at.x(fill.right + 5), static_cast<int16_t>(output.rect.Ymax - output.label_rise + cY + 1), "Colors");
    // A space before the field's own "X" (which stands 4 pixels off the field).
    const Gadget& repeat = gadgets[kRepeatX];
    const int16_t label_gap = 4;
    print_at(static_cast<int16_t>(repeat.rect.Xmin - label_gap - StringWidth("X ") - StringWidth("Repeat")),
             static_cast<int16_t>(repeat.rect.Ymax - repeat.label_rise), "Repeat");
    frame_rect(arrowbox(&gadgets[kSquareX]), 5);
}

// The repeat (a count from 1 to kMostRepeats each way; anything else is 1)
// and the knitting rows, settings of the chart beside out_config.
void store_knitting_choices() {
    const auto count = [](const char* text) {
        const int n = std::atoi(text);
        return n >= 1 && n <= kMostRepeats ? n : 1;
    };
    pattern_repeat = {count(repeat_x_text), count(repeat_y_text)};
    knit_row_numbers = gadgets[kKnitRows].state != 0;
}

}  // namespace

// The smaller ratio wins so that the form fits both ways, and the remainder is split into margins.
// A 1024 x 768 screen gives factor 3, left 32 and top 84. On a screen smaller than the layout the
// factor stays 1 and the margins 0.
OutputFormScale output_form_scale(int16_t screen_width, int16_t screen_height) {
    const int factor = std::max(1, std::min(screen_width / kLayoutWidth, screen_height / kLayoutHeight));
    return {static_cast<int16_t>(factor),
            static_cast<int16_t>(std::max(0, (screen_width - factor * kLayoutWidth) / 2)),
            static_cast<int16_t>(std::max(0, (screen_height - factor * kLayoutHeight) / 2))};
}

uint8_t set_outconfig() {
    const OutputChoice settings = current_output_choice(square_x_text, square_y_text, rule_x_text, rule_y_text);
    const Scaled at{output_form_scale(static_cast<int16_t>(screenR.Xmax + 1), static_cast<int16_t>(screenR.Ymax + 1))};

    _metaPort* previous = nullptr;
    change_port(theport, &previous);
    _penState pen;
    GetPenState(&pen);
    write_palette(output_palette, 0, last_chart_index());
    // Drawn in the colours the palette just gave.
    make_images(at.s.factor);
    load_gadgets(settings, at);
    HideCursor();
    BackColor(darkColor);
    EraseRect(&screenR);
    draw_form(at);
    ShowCursor();
    restore_screen = 1;

    for (;;) {
        wait_for_gadget(gadgets);
        if (gadget_selected == kOk || gadget_selected == kCancel) break;
        if (gadget_selected == kNumbering) {
            set_numbering(static_cast<int16_t>((gadgets[kNumbering].state + 1) % kNumberingModes));
            // The icons are narrower than the empty box: no edge of it may stay.
            HideCursor();
            EraseRect(&gadgets[kNumbering].rect);
            ShowCursor();
            refresh_gadget(&gadgets[kNumbering]);
        }
    }
    const bool confirmed = gadget_selected == kOk;
    SetPenState(&pen);
    SetPort(previous);
    if (!confirmed) return 1;
    store_out_config(chosen());
    store_knitting_choices();
    return 0;
}
