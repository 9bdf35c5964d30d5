#include "model/out_config.h"

OutConfig out_config = {
    .color_on = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},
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
