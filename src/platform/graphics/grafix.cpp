/*
 * Starts and stops the kit's graphics and answers queries about them from one shared record,
 * grafix. InitGrafix looks up the mode, opens a display for it, builds the screen and presents it
 * once; StopGrafix takes down the screen and the current mode. SetCmdLine has to run before
 * GetCmdLine and GetProgramName, which otherwise find no arguments and give empty text.
 */
#include "grafix.h"

#include <cstring>
#include <string>

#include "display.h"
#include "display_modes.h"
#include "ports.h"
#include "presenter.h"
#include "screen.h"

namespace {

// QueryGrafix bits of the display we drive: a VGA-class adapter (0x200) with
// its 640 x 480 mode (0x100) and an analog palette (0x8000).
constexpr int32_t kDetectedDisplay = 0x8300;
// QueryComm: a mouse driver is present.
constexpr int16_t kMouseDriver = 0x20;

constexpr int16_t kErrorNone = 0;
constexpr int16_t kErrorNoDisplay = -1;
constexpr int16_t kErrorBadMode = -2;

struct Grafix {
    int argc = 0;
    char** argv = nullptr;
    bool running = false;
    int16_t error = kErrorNone;
    std::string openError;
    _metaPort screenPort{};
};

Grafix grafix;

}  // namespace

void SetCmdLine(int argc, char** argv) {
    grafix.argc = argc;
    grafix.argv = argv;
}

int16_t GetCmdLine(char* buf) {
    constexpr size_t kMaxTail = 127;
    std::string tail;
    // Arguments "a" and "b c" give "a b c", length 5: a blank inside an argument looks like a
    // separator.
    for (int i = 1; i < grafix.argc; ++i) {
        if (i > 1) tail += ' ';
        tail += grafix.argv[i];
    }
    if (tail.size() > kMaxTail) tail.resize(kMaxTail);
    std::memcpy(buf, tail.c_str(), tail.size() + 1);
    return static_cast<int16_t>(tail.size());
}

const char* GetProgramName() {
    return grafix.argc > 0 && grafix.argv[0] ? grafix.argv[0] : "";
}

int16_t InitGrafix(int16_t code) {
    // Stopping comes before any check, so a failed restart leaves graphics stopped, not in the old
    // mode.
    if (grafix.running) StopGrafix();
    grafix.openError.clear();
    const DisplayMode* mode = FindDisplayMode(static_cast<int16_t>(-code));
    if (!mode || mode->needsExtended) {
        grafix.error = kErrorBadMode;
        return kErrorBadMode;
    }
    // Opened before the mode and screen are set, so a failure here has nothing to undo.
    std::unique_ptr<Display> display = OpenDisplay(mode->width, mode->height, grafix.openError);
    if (!display) {
        grafix.error = kErrorNoDisplay;
        return kErrorNoDisplay;
    }
    SetCurrentDisplayMode(mode);
    kit::CreateScreen(*mode);
    kit::SetActiveDisplay(std::move(display));
    kit::ResetPresenter();
    grafix.running = true;
    grafix.error = kErrorNone;
    InitPort(&grafix.screenPort);
    kit::PresentNow();
    return kErrorNone;
}

// Points into the record's own string, which the next InitGrafix clears; copy the text to keep it
// longer.
const char* GrafixOpenError() { return grafix.openError.c_str(); }

void StopGrafix() {
    if (!grafix.running) return;
    grafix.running = false;
    kit::DestroyScreen();
    SetCurrentDisplayMode(nullptr);
}

int32_t QueryGrafix() { return kDetectedDisplay; }

int16_t QueryColors() {
    const DisplayMode* mode = CurrentDisplayMode();
    return mode ? HighestColorIndex(*mode) : 15;
}

int16_t QueryComm() { return kMouseDriver; }

int16_t QueryError() { return grafix.error; }
void SetError(int16_t code) { grafix.error = code; }

const char* MetaVersion() { return "Tessivar graphics kit 1.0"; }

// Only exactly 0x100 turns presenting on; other values turn it off, and graphics stays running
// either way.
void SetDisplay(int16_t page) { kit::SetPresenting(page == 0x100); }

bool GrafixRunning() { return grafix.running; }
