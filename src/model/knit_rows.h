// Knitting charts are read from the bottom right, a row at a time, turning
// at each end: the setting that puts the numbers of odd rows on the right
// of the chart and those of even rows on the left. A setting of the chart's,
// beside out_config.
#pragma once

extern bool knit_row_numbers;
