// Printing a chart of 200 x 200 stitches in squares of 8 x 8 (grid, rules,
// symbols, numbering) through print_port on an A4 printer at 300 dpi, to a
// PDF file and to a PostScript file. Prints the best time of several runs,
// the pages, the file's size and how far the resident memory rose above
// where it stood when the print began (its peak less its start, in a child
// process whose first print it is, so that no memory freed by an earlier
// print hides the rise: the kit streams one band at a time, so this should
// be near a band, not a page).
//   bench_print [RUNS] [DIR]      (RUNS at most 20, 3 by default)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chart/chart_renderer.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "platform/printer/printer_kit.h"
#include "printing/chart_printing.h"
#include "startup/metainit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

#include "bench_support.h"

namespace {

constexpr int kStitches = 200;
// Every band polls the headless display once, a virtual millisecond each,
// and a minute of polling without a script ends the process.
constexpr int kMostRuns = 20;

// Kilobytes from a line of /proc/self/status ("VmRSS:", "VmHWM:").
long status_kb(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

// Starts a new peak of the resident memory at the present size.
bool reset_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

std::string table(const std::string& dir) {
    std::string text = "[table]\nformat = 1\ncurrent = 1\n";
    for (const char* language : {"pdf", "ps"})
        text += std::string("\n[printer]\nname = Bench ") + language + "\nmodel = R\nlanguage = " + language +
                "\nmedia = A4\nmargins = 10mm\nres = 75x75 150x150 300x300\nlpt1 = file:" + dir + "/bench_print." +
                language + "\nlpt2 = cups:\nnetwork = cups:\n";
    return text;
}

// Pages of a printed file, by their page objects or DSC comments.
int pages_of(const std::string& file, bool pdf) {
    // Both begin a line.
    const std::string mark = pdf ? "<< /Type /Page " : "%%Page: ";
    std::ifstream in(file, std::ios::binary);
    int pages = 0;
    for (std::string line; std::getline(in, line);) pages += line.rfind(mark, 0) == 0;
    return pages;
}

bool print_chart() {
    Window& chart = windowarray[kOutputWindow];
    const auto colors = static_cast<int16_t>(1 << chart.port->portBMap->pixPlanes);
    return print_port(chart.port, "bench chart Output", 1, chart.palette, colors) == 0;
}

// The rise of the resident memory during a print, in a child process of
// its own; -1 when it cannot be measured.
long memory_rise_kb() {
    int result[2];
    if (pipe(result) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        long rise = -1;
        if (reset_peak()) {
            const long start_kb = status_kb("VmRSS:");
            if (print_chart()) rise = status_kb("VmHWM:") - start_kb;
        }
        [[maybe_unused]] const ssize_t written = write(result[1], &rise, sizeof rise);
        _exit(0);
    }
    close(result[1]);
    long rise = -1;
    if (child < 0 || read(result[0], &rise, sizeof rise) != sizeof rise) rise = -1;
    close(result[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return rise;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::clamp(argc > 1 ? std::atoi(argv[1]) : 3, 1, kMostRuns);
    const std::string dir = argc > 2 ? argv[2] : "/tmp";
    if (!bench::start_headless_kit("-e:7;")) return 1;
    messages_on_stderr = true;
    if (!bench::set_up_chart(kStitches)) return 1;
    if (do_process() != 0) return 1;
    const Window& chart = windowarray[kOutputWindow];

    const std::string pdt = dir + "/bench_print.pdt";
    std::ofstream(pdt) << table(dir);
    std::snprintf(pdt_path, sizeof pdt_path, "%s", pdt.c_str());
    pset_pdt(pdt_path);
    connection_answer = 1;  // Local
    port_answer = 0;        // LPT1
    if (pr_select(1) != 0) return 1;
    const int32_t width = pqry_width(2), height = pqry_height(2);
    std::printf("chart of %d x %d stitches in 8 x 8 squares (%d x %d pixels at %d ppi) on A4 at 300 dpi\n",
                kStitches, kStitches, chart.bitmap_width, chart.bitmap_height, chart.port->portBMap->pixResX);
    std::printf("  a page: %ld x %ld dots, %ld kB of RGB; a band of 64 dot rows: %ld kB\n",
                static_cast<long>(width), static_cast<long>(height), static_cast<long>(width * height * 3 / 1024),
                static_cast<long>(width * 64 * 3 / 1024));
    std::printf("  best of %d           time (ms)  memory rise (kB)  pages  file (kB)\n", runs);
    for (int16_t n : {int16_t{1}, int16_t{2}}) {
        if (pdt_setpcur(n) != 0) return 1;
        const long rise_kb = memory_rise_kb();
        const double seconds = bench::best_of(runs, print_chart);
        const std::string file = dir + "/bench_print." + (n == 1 ? "pdf" : "ps");
        std::printf("  %-20s %9.1f  %16ld  %5d  %9ld\n", n == 1 ? "PDF" : "PostScript", seconds * 1e3,
                    rise_kb, pages_of(file, n == 1), static_cast<long>(std::filesystem::file_size(file) / 1024));
    }
    meta_stop();
    return 0;
}
