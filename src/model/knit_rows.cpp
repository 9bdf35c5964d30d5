/*
 * Holds the setting for knitting-style row numbers, off at start.
 */
#include "model/knit_rows.h"

bool knit_row_numbers = false;
