// The Project menu's exports of the gridded source: the PDF pattern to print
// at home and the OXS file other pattern programs read, each through the
// file requester and the replace question to the routines tessivar-chart
// uses.
#pragma once
#include <string>

// The directory each export last wrote to; empty: the picture's own.
extern std::string pattern_export_dir;
extern std::string oxs_export_dir;

void export_pdf_pattern_command();
void export_oxs_command();
