/*
 * Holds the import's full-colour picture, initially empty, and its best-colour count.
 */
#include "model/full_colors.h"

FullColorPicture import_full_colors;
int import_best_colors = 0;
