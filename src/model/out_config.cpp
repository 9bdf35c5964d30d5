#include "model/out_config.h"

OutConfig out_config = {
    // All on: kept colours past the 16th exist on 256-colour displays, and a
    // colour the user kept is drawn until switched off.
    .color_on = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    .fill_colors = 1,
    .symbols = 0,
    .numeric = 0,
    .numbering = 1,
    .colorbars = 0,
    .grid_rules = 1,
    .edges_only = 0,
    .rule_x = 10,
    .rule_y = 10,
    .dotted = 0,
};
