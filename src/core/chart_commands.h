// The commands of the chart: generate it, choose the colours' symbols and mix
// the chart's colours.
#pragma once

void generate_output_command();
void choose_symbols_command();
void change_colors_command();
