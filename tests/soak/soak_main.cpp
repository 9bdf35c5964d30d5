// tessivar-soak SEED|FIRST-LAST EVENTS [FAILURE_DIR]: runs the editor once per
// seed with a random event script of EVENTS input events, in the display mode
// the seed gives, and prints how each run ended. The script of a failed run is kept in FAILURE_DIR (by default
// soak-failures in the working directory) as seed-N.events; the same seed
// and count give the same script again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/soak_run.h"
#include "support/soak_script.h"

namespace {

bool parse_seeds(const std::string& text, uint64_t& first, uint64_t& last) {
    char* end = nullptr;
    first = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    if (*end == '\0') return last = first, true;
    if (*end != '-') return false;
    const char* rest = end + 1;
    last = std::strtoull(rest, &end, 10);
    return end != rest && *end == '\0' && last >= first;
}

// A hang is a run still going long after the slowest build would have
// ended: five minutes, and a second for every hundred events (large charts
// printed at 300 dpi take over a minute under the sanitizers).
int timeout_seconds(uint64_t events) { return static_cast<int>(300 + events / 100); }

int replay(const char* path) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    const support::soak::Outcome outcome = support::soak::replay(text, 600);
    std::printf("%s: %.1f s, %s\n", path, outcome.seconds, support::soak::describe(outcome).c_str());
    return outcome.ending == support::soak::Ending::Failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--replay") return replay(argv[2]);
    uint64_t first = 0, last = 0;
    if (argc < 3 || argc > 4 || !parse_seeds(argv[1], first, last) || std::atoll(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: %s SEED|FIRST-LAST EVENTS [FAILURE_DIR]\n       %s --replay FILE\n", argv[0], argv[0]);
        return 2;
    }
    const uint64_t events = std::strtoull(argv[2], nullptr, 10);
    const std::filesystem::path failures = argc == 4 ? argv[3] : "soak-failures";
    int failed = 0;
    uint64_t total_events = 0;
    double total_seconds = 0;
    for (uint64_t seed = first;; ++seed) {
        support::TempDir dir;
        const auto files = support::soak::prepare_workspace(dir);
        const support::soak::DisplayMode& mode = support::soak::display_mode(seed);
        const support::soak::Script script = support::soak::generate(seed, events, files, mode.screen);
        const support::soak::Outcome outcome =
            support::soak::run(script.text, dir, mode, timeout_seconds(events));
        total_events += script.events;
        total_seconds += outcome.seconds;
        std::printf("seed %llu (%s): %llu events, %.1f s, %s\n", static_cast<unsigned long long>(seed),
                    mode.switches, static_cast<unsigned long long>(script.events), outcome.seconds,
                    support::soak::describe(outcome).c_str());
        if (outcome.ending == support::soak::Ending::Failed) {
            ++failed;
            std::filesystem::create_directories(failures);
            const auto kept = failures / ("seed-" + std::to_string(seed) + ".events");
            std::ofstream(kept) << support::soak::mode_line(mode) << script.text;
            std::printf("seed %llu FAILED: script kept in %s; replay with: scripts/soak %llu %llu\n",
                        static_cast<unsigned long long>(seed), kept.string().c_str(),
                        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events));
        }
        std::fflush(stdout);
        if (seed == last) break;
    }
    std::printf("%llu run(s), %llu events, %.1f s, %d failed\n",
                static_cast<unsigned long long>(last - first + 1), static_cast<unsigned long long>(total_events),
                total_seconds, failed);
    return failed ? 1 : 0;
}
