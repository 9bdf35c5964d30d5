// Import processing: the import picture becomes the gridded source, every
// stitch the kept colour of the most frequent colour index of its block, and
// the "Usage" window reports how many stitches each kept colour received.
#pragma once
#include <cstdint>
#include <vector>

#include "gridding/thread_colors.h"
#include "model/shared_state.h"

// Stitches each kept colour received in the last run.
extern int32_t usage_counts[kMaxKeptColors];

// The whole processing, the report waiting for its close box; 0 done, 1
// stopped (the reason has been shown).
uint8_t do_import();
// Its first part: checks, fills reduced and paints the gridded source window
// (opened anew). 0 done, 1 stopped (shown).
uint8_t make_gridded_source();
// Its second part: opens the "Usage" window with the report, naming the
// threads of thread_maker, which it reads first, and, with wait_for_close,
// waits for its close box; then closes it and clears the chart's colour
// flags of the colours no longer kept. 0 done, 1 the window could not be
// opened (shown).
uint8_t show_usage_report(bool wait_for_close);
// As above with thread_maker's threads already read.
uint8_t show_usage_report(bool wait_for_close, const std::vector<Thread>& threads);
// A kept colour's share as the report shows it: (count * 100 + 5) / total.
int32_t usage_percent(int32_t count, int32_t total);
