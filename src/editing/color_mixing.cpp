#include "editing/color_mixing.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"

// The panel is laid out in virtual coordinates, the screen being 0 to 1000
// both ways, so that it fills any display alike.

namespace {

int16_t mix_first, mix_last, mix_count;
int32_t mix_rgb[3];   // red, green, blue of the edited colour, 0 to kChannelMax
_palData mix_entry;   // that colour as read from and written to the display
const _rect mix_sample = {725, 60, 825, 160};

constexpr int32_t kChannelMax = 65535;
constexpr int32_t kStep = 256;
constexpr uint32_t kStepMillis = 15;
constexpr int kNumberedEntries = 16;  // fields up to this size have large, numbered swatches

// The scales of red, green and blue stand on these x; each has its "+"/"-"
// button below it, "+" on the left half.
constexpr int16_t kScaleX[3] = {675, 800, 923};
constexpr char kScaleLetter[3] = {'R', 'G', 'B'};
constexpr int16_t kScaleTop = 300, kScaleBottom = 800;
constexpr int16_t kButtonTop = 820, kButtonBottom = 870, kButtonHalf = 30;

// Swatch n of the field: rows of equal swatches, a new row where the next
// swatch would reach past the field's right edge.
_rect swatch_rect(int n) {
    struct Field {
        int w, h, step_x, step_y, right_edge;
    };
    const Field f = mix_count <= kNumberedEntries ? Field{100, 100, 150, 200, 599} : Field{30, 40, 30, 50, 640};
    const int per_row = (f.right_edge - f.w) / f.step_x + 1;
    const int x = n % per_row * f.step_x, y = n / per_row * f.step_y;
    _rect r;
    SetRect(&r, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + f.w),
            static_cast<int16_t>(y + f.h));
    return r;
}

void draw_palette() {
    HideCursor();
    for (int16_t i = mix_first; i <= mix_last; ++i) {
        const _rect r = swatch_rect(i - mix_first);
        PenColor(i);
        PaintRect(&r);
        PenColor(lightColor);
        FrameRect(&r);
        if (mix_count <= kNumberedEntries) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", i - mix_first + 1);
            print_at(static_cast<int16_t>(r.Xmin + 30), static_cast<int16_t>(r.Ymax - 37), number);
        }
    }
    ShowCursor();
}

// The palette index of the swatch under Pt, or -1.
int16_t check_palette() {
    for (int16_t i = mix_first; i <= mix_last; ++i) {
        const _rect r = swatch_rect(i - mix_first);
        if (PtInRect(&Pt, &r)) return i;
    }
    return -1;
}

void print_percentages() {
    char text[40];
    const auto percent = [](uint16_t channel) { return static_cast<long>(int32_t{channel} * 100 / kChannelMax); };
    std::snprintf(text, sizeof text, "%3ld%% %3ld%% %3ld%%", percent(mix_entry.palRed), percent(mix_entry.palGreen),
                  percent(mix_entry.palBlue));
    HideCursor();
    print_at(610, 225, text);
    ShowCursor();
}

void draw_clr_rect(int16_t c) {
    HideCursor();
    PenColor(c);
    PaintRect(&mix_sample);
    PenColor(lightColor);
    FrameRect(&mix_sample);
    char text[24];
    std::snprintf(text, sizeof text, "Color %d  ", c - mix_first + 1);
    print_at(700, 40, text);
    print_percentages();
    ShowCursor();
}

void draw_control(int i) {
    const int16_t b = kScaleX[i];
    PenColor(lightColor);
    HideCursor();
    MoveTo(b, kScaleTop);
    LineTo(b, kScaleBottom);
    LineRel(-20, 0);
    MoveTo(b, kScaleTop);
    LineRel(-20, 0);
    for (int16_t y = kScaleTop; y <= kScaleBottom - 20; y = static_cast<int16_t>(y + 20)) {
        MoveTo(b, y);
        LineRel(-10, 0);
    }
    MoveTo(static_cast<int16_t>(b - 13), kScaleTop - 10);
    DrawChar(kScaleLetter[i]);

    _rect button;
    SetRect(&button, static_cast<int16_t>(b - kButtonHalf), kButtonTop, static_cast<int16_t>(b + kButtonHalf),
            kButtonBottom);
    FrameRect(&button);
    MoveTo(b, kButtonTop);
    LineTo(b, kButtonBottom);
    MoveTo(static_cast<int16_t>(b - 25), kButtonBottom - 10);
    DrawChar('+');
    MoveTo(static_cast<int16_t>(b + 5), kButtonBottom - 10);
    DrawChar('-');
    ShowCursor();
}

// Channel i's bar, up from the scale's foot in the pen colour, 500 units at
// full scale.
void draw_indicator(int i) {
    const int16_t h = static_cast<int16_t>(mix_rgb[i] / 131);
    const int16_t x = static_cast<int16_t>(676 + 125 * i);
    _rect r;
    HideCursor();
    SetRect(&r, x, static_cast<int16_t>(kScaleBottom - h), static_cast<int16_t>(x + 14), kScaleBottom);
    PaintRect(&r);
    SetRect(&r, x, kScaleTop, static_cast<int16_t>(x + 14), static_cast<int16_t>(kScaleBottom - h));
    EraseRect(&r);
    ShowCursor();
}

// The button half under Pt: 2i for channel i's "+", 2i + 1 for its "-", -1
// for none. The buttons are found where they are drawn.
int check_panel() {
    for (int i = 0; i < 3; ++i) {
        const int16_t b = kScaleX[i];
        _rect button;
        SetRect(&button, static_cast<int16_t>(b - kButtonHalf), kButtonTop, static_cast<int16_t>(b + kButtonHalf),
                kButtonBottom);
        if (PtInRect(&Pt, &button)) return Pt.X > b ? 2 * i + 1 : 2 * i;
    }
    return -1;
}

void unmix_color(int16_t c) {
    ReadPalette(palette_type, c, c, &mix_entry);
    mix_rgb[0] = mix_entry.palRed;
    mix_rgb[1] = mix_entry.palGreen;
    mix_rgb[2] = mix_entry.palBlue;
}

void mix_color(int16_t c) {
    mix_entry = {static_cast<uint16_t>(mix_rgb[0]), static_cast<uint16_t>(mix_rgb[1]),
                 static_cast<uint16_t>(mix_rgb[2])};
    WritePalette(palette_type, c, c, &mix_entry);
    print_percentages();
}

void draw_panel(int16_t c) {
    draw_palette();
    unmix_color(c);
    draw_clr_rect(c);
    for (int i = 0; i < 3; ++i) {
        draw_control(i);
        draw_indicator(i);
    }
    print_at(10, 950, "Press right mouse button to end");
}

}  // namespace

void change_colors(int16_t first, int16_t last) {
    _metaPort* previous = nullptr;
    change_port(theport, &previous);
    HideCursor();
    EraseRect(&screenR);
    mix_first = first;
    mix_last = last;
    mix_count = static_cast<int16_t>(last - first + 1);
    const _rect whole = {0, 0, 1000, 1000};
    VirtualRect(&whole);

    int16_t c = first;
    draw_panel(c);
    ShowCursor();

    for (;;) {
        get_event_pt();
        const uint16_t buttons = evnt.eventState;
        if (!(buttons & kButtonsAll)) continue;
        if (buttons & kButtonRight) break;
        if (!(buttons & kButtonLeft)) continue;
        if (const int16_t swatch = check_palette(); swatch >= 0) {
            c = swatch;
            unmix_color(c);
            draw_clr_rect(c);
            for (int i = 0; i < 3; ++i) draw_indicator(i);
        } else if (const int k = check_panel(); k >= 0) {
            const int i = k / 2;
            mix_rgb[i] = std::clamp(mix_rgb[i] + (k % 2 ? -kStep : kStep), int32_t{0}, kChannelMax);
            draw_indicator(i);
            mix_color(c);
            KitDelay(kStepMillis);
        }
    }
    // The press that ended the panel must not reach the main loop.
    while (evnt.eventState & kButtonsAll) get_event_pt();
    SetLocal();
    SetPort(previous);
}
