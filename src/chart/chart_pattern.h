// The gridded source or the output chart as a pattern to write: its
// stitches, the colours and symbols the chart shows for them, and the
// chart's rules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chart/pdf_pattern.h"
#include "chart/stitch_colors.h"
#include "gridding/knitting_gauge.h"
#include "gridding/thread_colors.h"

// From the open gridded source window (or, with from kOutputChart and a
// chart drawn, the chart's stitches with its touch-ups), output_palette, out_config and
// symbol_map: every kept colour the chart draws and that has stitches, in
// kept order, with the chart's symbol (its digit with "Numerical Symbols");
// stitches of colours the chart leaves white are left unstitched; its back
// stitches, whose colours are in the key whether or not they have stitches. Each
// colour names its nearest of threads (thread_maker's, as read by the
// caller; none for no maker), as the OXS export does. The pattern always
// carries symbols, whether or not the chart shows them.
PatternChart chart_pattern(const std::string& title, const std::vector<Thread>& threads,
                           PieceStitches from = PieceStitches::kGriddedSource);
// The pattern's cells in the gauge's shape, and its finished size in the key.
void shape_pattern_cells(PatternLayout& layout, const KnittingGauge& gauge);
// Writes the pattern of from (as chart_pattern reads it) with the chart's
// settings to path, titled by the file name of title_path (the picture it
// was made from), naming the given threads; 0 written, 1 not (shown).
uint8_t save_pdf_pattern(const char* path, const char* title_path, const PatternLayout& layout,
                         const std::vector<Thread>& threads, PatternFormat format = PatternFormat::pdf,
                         PieceStitches from = PieceStitches::kGriddedSource);
// What the editor's pattern is of: the chart as drawn and touched up when
// the Output window holds one (the pattern stitched from is the chart
// edited), else the gridded source.
PieceStitches editor_pattern_stitches();
