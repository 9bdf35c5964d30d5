/*
 * Holds the adjustable page limit, which starts at 500 pages.
 */
#include "model/page_limit.h"

int max_output_pages = kDefaultMaxPages;
