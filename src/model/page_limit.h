// The most pages a PDF pattern or a print may take: a chart of a huge
// picture at a stitch a pixel would otherwise fill the disk for minutes.
// tessivar-chart's --max-pages changes it.
#pragma once

constexpr int kDefaultMaxPages = 500;
extern int max_output_pages;
