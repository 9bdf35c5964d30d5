// The printer kit: printer definition tables, the choice of a printer, and
// printing of an image (pulled pixel by pixel through a callback) and text
// lines as PostScript or PDF pages, delivered to a file, a device or CUPS.
// Failures are kept in the kit's error state (perr_query, perr_msg).
#pragma once
#include <cstdint>

// The image pixel (x, y) as a palette index.
using PrinterPixelCallback = int16_t (*)(int16_t x, int16_t y);
// Called between bands of a page; -1 aborts the current prt_win.
using PrinterStatusCallback = int16_t (*)();

// Printer definition tables.
int16_t pset_pdt(const char* path);  // the table used from now on
int16_t pdt_pcnt();                  // printers in the table, -1 on error
int16_t pdt_pcur();                  // the table's current printer (1..), below 1 none, -1 error
int16_t pdt_setpcur(int16_t n);      // stores n as current: 0, or -1 and error 8
int16_t pr_select(int16_t n);        // loads printer n (below 1: the current one); 0 or -1

// The printer loaded by pr_select.
const char* pqry_name();
char pqry_model();                   // colour model letter: R, G, K, M or Y
const char* pqry_language();         // "pdf" or "ps"
int32_t pqry_width(int16_t res);     // printable width in dots at resolution res (0..2)
int32_t pqry_height(int16_t res);
// Where the loaded printer's table entry sends a print made with connection
// how (1 local, 3 network) on port "LPT1" or "LPT2": its destination text
// (file:, dev: or cups:), empty for none.
const char* pqry_dest(int16_t how, const char* port);

// A print.
int16_t pset_io(int16_t how);        // 1 local, 3 network
// Opens a print to where the printer's table entry for the connection and
// port says: 0, or -1 with 3 when its spool cannot be made (a target
// directory missing or read-only), 4 for another port or no destination,
// 9 when no printer is loaded. A print left unfinished is dropped.
int16_t pr_open(const char* port);
int16_t pset_res(int16_t res);       // resolution 0..2
int16_t pset_rgb(int16_t count, int16_t first, const uint8_t* rgb);  // 3 bytes a colour
// The printer's model decides the samples printed; pal_cvt with the model's
// code converts the palette now (anything else: -1 and error 16).
int16_t pal_cvt(int16_t code);       // 32 grey (G), 80 one bit (K), 16 CMY (M), 64 CMYK (Y)
int16_t pqry_xscl(int16_t pixels_per_inch);  // percent: one image pixel as large as one device pixel
int16_t pqry_yscl(int16_t pixels_per_inch);
int16_t pset_scl(int16_t x_percent, int16_t y_percent);
int16_t pset_pxl(PrinterPixelCallback pixel);
int16_t pset_cksts(PrinterStatusCallback status);
// Bands of the page being printed: finished so far and in all.
void pqry_bands(int32_t* done, int32_t* total);
// Prints image pixels left..right, top..bottom (inclusive) below what the
// page already holds, pixel (x, y) covering dots floor(x' x scale / 100) up
// to floor((x' + 1) x scale / 100), x' = x - left (and likewise down). A page
// takes whole pixels only: of a window wider than the printable width x 100
// / x scale pixels (or higher than what is left of the page), the columns
// (rows) beyond are not printed. So windows cut from an image in strips of
// exactly that width, each ending where the next begins (its right edge the
// next one's left), print every pixel once: the shared edge goes with the
// next window, and the image's last column with the last one (a loop over
// such strips runs while x <= the image's last column).
// 0, or -1: an error (in the error state) or an abort by the status
// callback (no error); either drops the print, and nothing of it is handed on.
int16_t prt_win(int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t ptxt_bold(int16_t on);
int16_t ptxt_underline(int16_t on);
int16_t pg_newline(int16_t lines);
// Prints one line of Courier below what the page holds and moves to the
// next; a line that does not fit starts a new page. The print's first line
// is its title (for CUPS and the PDF's information).
int16_t pwrt_ln(const char* text);
int16_t pg_eject();
// The whole print, between pr_open and pr_close: a finished document in the
// printer's language (pqry_language), its pages handed on as they are. 0, or
// -1 with 22 (no such file), 23 (not a document of that language) or 14
// (something was printed before it in this print).
int16_t prt_doc(const char* path, const char* title);
// Ends the print and hands it on: a file by rename, a device by writing it
// out, CUPS through lp (given a minute).
int16_t pr_close();
// The file the last print handed on was written to; empty when it went to a
// device or CUPS, or failed.
const char* pqry_written();

// The error state.
int16_t perr_query();                // 0 none
const char* perr_msg();
void perr_clear();  // and the detail
// What lp said when handing a print to CUPS failed, or why a file could not
// be written; empty otherwise.
const char* perr_detail();
