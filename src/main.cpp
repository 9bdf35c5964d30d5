// Entry point.
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/metastuf.h"

namespace {
constexpr uint8_t kScanEsc = 1;

// Temporary scaffolding until the program's start-up and main loop exist:
// waits for Esc, then shuts the graphics down.
int RunUntilEsc() {
    for (;;) {
        get_event_pt();
        if (evnt.eventScan == kScanEsc) return meta_stop();
    }
}
}  // namespace

int main(int argc, char** argv) {
    SetCmdLine(argc, argv);
    meta_init(argc, argv);
    return RunUntilEsc();
}
