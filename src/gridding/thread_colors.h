// Thread colours: the threads of the makers of embroidery floss, read at run
// time from the floss scheme files that Debian's kxstitch-common installs,
// and the thread nearest to a colour by CIEDE2000.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gridding/color_difference.h"

struct Thread {
    std::string number;  // the maker's number, "310", "B5200", "Ecru"
    std::string name;
    uint8_t red, green, blue;
};

enum class ThreadMaker { none, dmc, anchor, madeira };

// "dmc", "anchor", "madeira" or "none"; nothing for any other text.
std::optional<ThreadMaker> thread_maker_from_name(std::string_view name);
// As people write it: "DMC", "Anchor", "Madeira"; "" for none.
const char* thread_maker_title(ThreadMaker maker);
// The maker after maker in the order none, DMC, Anchor, Madeira, and none
// after Madeira.
ThreadMaker maker_after(ThreadMaker maker);
// A thread as keys and exchange files name it: "DMC 310".
std::string thread_label(ThreadMaker maker, const Thread& thread);

// Where the scheme files are looked for (one file per maker, dmc.xml and so on).
extern std::string thread_scheme_directory;

// The maker's threads in the order of its scheme file; empty with a message
// in error (when not null) when the file is missing or malformed. None has
// no threads and no error.
std::vector<Thread> load_threads(ThreadMaker maker, std::string* error);
// The threads of a scheme file's text; empty with a message in error when it
// is not a well-formed scheme with at least one thread.
std::vector<Thread> parse_threads(std::string_view xml, std::string* error);

// The nearest thread to an sRGB colour and its CIEDE2000 difference; the
// first of equally near ones. A null thread when there are none.
struct ThreadMatch {
    const Thread* thread;
    double delta_e;
};
ThreadMatch nearest_thread(const std::vector<Thread>& threads, uint8_t r, uint8_t g, uint8_t b);
// The threads' colours in CIELAB, index by index, to match many colours to
// the same threads without converting them again for each.
std::vector<Lab> thread_labs(const std::vector<Thread>& threads);
// As above, with labs = thread_labs(threads).
ThreadMatch nearest_thread(const std::vector<Thread>& threads, const std::vector<Lab>& labs, uint8_t r, uint8_t g,
                           uint8_t b);

// The setting: which maker names threads in reports and exports (default none).
extern ThreadMaker thread_maker;
// thread_maker's threads (none for no maker); false, shown, when they
// cannot be read.
bool read_maker_threads(std::vector<Thread>& threads);
