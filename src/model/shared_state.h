// The images, palettes, colour map, window table and shared flags that the
// whole program works on. Static data alive from start to exit.
#pragma once
#include <cstdint>
#include "model/chart_colors.h"
#include "model/dimensions.h"
#include "platform/graphics/kit_types.h"
#include "toolkit/file_requester.h"
#include "toolkit/window.h"

// The three images: the ungridded import, the gridded source, the output chart.
extern Dimensions import;
extern Dimensions reduced;
extern Dimensions output;

// The application windows. The operations of the editing tools that two of
// them carry (the chart's square redraw, the magnifier's refresh) are bound
// when the program starts.
constexpr int kImportWindow = 0;
constexpr int kUsageWindow = 1;
constexpr int kOutputWindow = 2;
constexpr int kSourceWindow = 3;
constexpr int kMagnifyWindow = 4;
constexpr int kWindowCount = 5;
extern Window windowarray[kWindowCount];
// The picture of an open image window (its own bitmap, not the screen's);
// null when there is none.
_bitmap* picture_bitmap(int window);

// Which index draws which kept colour: model/chart_colors.h.
constexpr int kRanks = 256;
// The palettes that windows show have an entry for every index of an 8-bit
// display; the chart uses the first kChartColors of output_palette.
constexpr int kOutputPaletteSize = 256;
constexpr int kLoadPaletteSize = 256;
constexpr int kUtilityPaletteSize = 20;
// By colour index of the import: every index a picture can use.
constexpr int kPreviewPaletteSize = 256;
extern _palData output_palette[kOutputPaletteSize];
extern _palData load_palette[kLoadPaletteSize];
extern _palData utility_palette[kUtilityPaletteSize];
extern _palData preview_palette[kPreviewPaletteSize];

// The import's colour analysis and the choice of kept colours. A rank is a
// position in the order of colours by pixel count (0: most pixels).
struct ColorMap {
    uint8_t count;                  // kept colours, 0 to kMaxKeptColors
    uint8_t keep[kRanks];           // by rank: 1 when kept
    int16_t map[kRanks];            // by rank: kept index the colour becomes
    int32_t counts[kRanks];         // by colour index: pixels of that colour
    uint8_t sorted[kRanks];         // by rank: the colour index
    uint8_t rank[kRanks];           // by colour index: its rank
    uint8_t kept[kMaxKeptColors];   // by kept index: its rank, increasing
    uint8_t intensity[kChartColors];  // by palette index: 1 when dark
    // Of the last import: the number of kept colours proposed, and the
    // number of colours its picture has (a picture of fewer keeps fewer).
    uint8_t proposed;
    int16_t present;
};
extern ColorMap colormap;

// Command being run: menu number * 256 + item number; 0 none.
extern int16_t menunum;
// Screen area shown enlarged in the magnifier.
extern _rect lasso_box;
// Large enough for any path the file requester returns.
constexpr int kFileNameSize = kFilereqSelectionSize;
extern char load_name[kFileNameSize];
extern char save_name[kFileNameSize];
