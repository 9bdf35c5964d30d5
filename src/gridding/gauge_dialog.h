// The knitting gauge of the editor's grid, asked for from the Gridding
// dialog as knitters write it: "22/30", stitches and rows to 10 cm.
#pragma once
#include <optional>

#include "gridding/knitting_gauge.h"

// The gauge the editor's grid and chart follow; none: square stitches.
extern std::optional<KnittingGauge> editor_gauge;

// Asks for a gauge, starting from gauge. True when the user answered: gauge
// is then the one typed, or none for an empty field or None; false when
// cancelled (gauge unchanged).
bool ask_gauge(std::optional<KnittingGauge>& gauge);
