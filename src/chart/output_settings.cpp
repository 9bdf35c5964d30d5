#include "chart/output_settings.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "model/out_config.h"
#include "toolkit/message.h"

namespace {

// The number as atol reads it (leading blanks, a sign, digits; anything else
// ends it, nothing is 0). strtol saturates where atol's overflow would be
// undefined, so any text a command line hands over is safe.
long number_in(const char* text) { return text ? std::strtol(text, nullptr, 10) : 0; }

// A square size: kept in 16 bits, at least 1.
int16_t square_size(const char* text) {
    const auto size = static_cast<int16_t>(number_in(text));
    return size < 1 ? int16_t{1} : size;
}

// A rule spacing: the low byte, 0 read as 1.
uint8_t rule_spacing(const char* text) {
    const auto spacing = static_cast<uint8_t>(number_in(text));
    return spacing == 0 ? uint8_t{1} : spacing;
}

uint8_t flag(uint8_t value) { return value ? 1 : 0; }

template <std::size_t N>
void write_number(char (&buffer)[N], int value) {
    std::snprintf(buffer, N, "%-2d", value);
}

}  // namespace

OutputChoice current_output_choice(char (&square_x)[8], char (&square_y)[8], char (&rule_x)[8],
                                   char (&rule_y)[8]) {
    write_number(square_x, output.stitch_size_x);
    write_number(square_y, output.stitch_size_y);
    write_number(rule_x, out_config.rule_x);
    write_number(rule_y, out_config.rule_y);
    OutputChoice c{square_x, square_y, rule_x, rule_y, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < kMaxKeptColors; ++k) c.color_on[k] = out_config.color_on[k];
    c.fill_colors = out_config.fill_colors;
    c.symbols = out_config.symbols;
    c.numeric = out_config.numeric;
    c.numbering = out_config.numbering;
    c.colorbars = out_config.colorbars;
    c.grid_rules = out_config.grid_rules;
    c.edges_only = out_config.edges_only;
    c.dotted = out_config.dotted;
    c.grid_lines = output.grid_lines;
    return c;
}

void store_out_config(const OutputChoice& choice) {
    output.stitch_size_x = square_size(choice.square_x);
    output.stitch_size_y = square_size(choice.square_y);
    out_config.rule_x = rule_spacing(choice.rule_x);
    out_config.rule_y = rule_spacing(choice.rule_y);

    for (int k = 0; k < kMaxKeptColors; ++k) out_config.color_on[k] = flag(choice.color_on[k]);
    out_config.fill_colors = flag(choice.fill_colors);
    out_config.symbols = flag(choice.symbols);
    out_config.numeric = flag(choice.numeric);
    out_config.numbering = choice.numbering;
    out_config.colorbars = flag(choice.colorbars);
    out_config.grid_rules = flag(choice.grid_rules);
    out_config.edges_only = flag(choice.edges_only);
    out_config.dotted = flag(choice.dotted);
    output.grid_lines = flag(choice.grid_lines);

    // In this order: each check sees what the earlier ones changed, so a grid
    // dropped for 1-pixel squares stays off when symbols then enlarge them.
    if (output.grid_lines && (output.stitch_size_x < 2 || output.stitch_size_y < 2)) {
        show_err("Squares are too small for an output grid");
        output.grid_lines = 0;
    }
    if (out_config.symbols && out_config.numeric && colormap.count > 9) {
        show_err("Too many colors for numeric symbols");
        out_config.numeric = 0;
    }
    if (out_config.symbols && (output.stitch_size_x < 8 || output.stitch_size_y < 8)) {
        show_err("Grid is too small for symbols--Resizing the grid");
        if (output.stitch_size_x < 8) output.stitch_size_x = 8;
        if (output.stitch_size_y < 8) output.stitch_size_y = 8;
    }
    if (out_config.numbering && (output.stitch_size_x < 4 || output.stitch_size_y < 2)) {
        show_err("Grid is too small for row/column numbers");
        out_config.numbering = 0;
    }
}
