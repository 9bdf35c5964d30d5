/*
 * Holds the chart's repeat setting, initially one by one: no repeat.
 */
#include "model/pattern_repeat.h"

PatternRepeat pattern_repeat;
