// The headless display: no window. Input comes from an event script
// (METAEVENTS), the clock is virtual, and frames can be written as PNG files
// (script "shot" lines, every presented frame with METARECORD=DIR).
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "display.h"
#include "event_script.h"
#include "headless_control.h"
#include "png_file.h"
#include "screen.h"

namespace {

// After the script is used up, this much polling of the clock ends the process.
constexpr uint32_t kScriptEndGraceMs = 60000;
constexpr int kScriptEndedStatus = 3;

// Script commands wait in script_ until poll has nothing else to do; run then turns one into
// events in pending_, which later polls hand out singly. The clock moves only through delay and
// through polls that return false, so a run does not depend on real time.
class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(int width, int height, std::vector<ScriptCommand> script,
                    std::string recordDir)
        : width_(width), height_(height), script_(script.begin(), script.end()),
          recordDir_(std::move(recordDir)) {}

    void append(std::vector<ScriptCommand> commands) {
        script_.insert(script_.end(), commands.begin(), commands.end());
        // New commands cancel a grace period that has begun; it starts afresh when they are used
        // up.
        scriptEndedAt_.reset();
    }

    void present(const uint8_t* indices, int width, int height,
                 const RgbColor palette[256]) override {
        // A copy is kept because a shot is written during a later poll, not here.
        frame_.assign(indices, indices + static_cast<size_t>(width) * height);
        std::copy(palette, palette + 256, palette_);
        if (recordDir_.empty()) return;
        char name[16];
        // Numbers start at 000001; even a ten-digit one fits the 16 bytes with ".png" and the end
        // mark.
        std::snprintf(name, sizeof name, "%06u.png", ++recordedFrames_);
        writeFrame((std::filesystem::path(recordDir_) / name).string());
    }

    void setVisible(bool) override {}

    // The order of the checks matters: queued events go out first, then a due shot is written,
    // then the pause after a line and any wait are served, and only then does the next line run.
    bool poll(InputEvent& event) override {
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return true;
        }
        // The Refresh event left the queue on an earlier poll, so the caller has had its chance to
        // present. lineTaken_ is still set, so a shot costs two empty polls: this one and the
        // pause below.
        if (pendingShot_) {  // the kit has brought the frame up to date
            writeFrame(*pendingShot_);
            pendingShot_.reset();
            return nothingThisPoll();
        }
        // The false result lets a caller that drains all input finish its round before the next
        // line's events appear.
        if (lineTaken_) {  // one line per poll of an empty queue
            lineTaken_ = false;
            return nothingThisPoll();
        }
        // A wait of 5 met at clock 10 sets waitUntil_ to 15: polls at 10 to 14 return false, and
        // the one at 15 goes on. A delay in between shortens the count.
        if (clock_ < waitUntil_) return nothingThisPoll();
        if (script_.empty()) {
            // The grace period runs from the first poll that finds the script empty, and delay
            // counts towards it as well.
            if (!scriptEndedAt_) scriptEndedAt_ = clock_;
            if (clock_ - *scriptEndedAt_ >= kScriptEndGraceMs) {
                std::fputs("event script ended\n", stderr);
                std::fflush(nullptr);
                std::exit(kScriptEndedStatus);
            }
            return nothingThisPoll();
        }
        // The command is passed by reference, so it may be removed only after run is done with it.
        run(script_.front());
        script_.pop_front();
        // Polls again to hand out the first new event, or to go straight on after a line that
        // queued none, such as a clipboard line.
        return poll(event);
    }

    void waitForInput(uint32_t) override {}  // time passes only by polling
    uint32_t nowMs() override { return clock_; }
    void delay(uint32_t ms) override { clock_ += ms; }
    std::string clipboardText() override { return clipboard_; }

private:
    // Each empty poll costs one millisecond, so a loop that polls until a time has passed comes to
    // an end.
    bool nothingThisPoll() {
        ++clock_;
        return false;
    }

    void run(const ScriptCommand& command) {
        // Set for every command; Wait and Clipboard clear it again because they need no pause of
        // their own.
        lineTaken_ = true;
        InputEvent event;
        switch (command.kind) {
        case ScriptCommand::Kind::Move:
        // A click falls through all three steps and queues Motion, ButtonDown and ButtonUp; the
        // breaks stop a lone move or press early.
        case ScriptCommand::Kind::Click:
            event.kind = InputEvent::Kind::Motion;
            event.x = command.x;
            event.y = command.y;
            pending_.push_back(event);
            if (command.kind == ScriptCommand::Kind::Move) break;
            [[fallthrough]];
        case ScriptCommand::Kind::Press:
            event.kind = InputEvent::Kind::ButtonDown;
            event.button = command.button;
            pending_.push_back(event);
            if (command.kind == ScriptCommand::Kind::Press) break;
            [[fallthrough]];
        case ScriptCommand::Kind::Release:
            event.kind = InputEvent::Kind::ButtonUp;
            event.button = command.button;
            pending_.push_back(event);
            break;
        case ScriptCommand::Kind::Key:
            // All strokes of one line are queued together, with no empty poll between them.
            for (const KeyStroke& key : command.keys) {
                InputEvent press;
                press.kind = InputEvent::Kind::Key;
                press.ch = key.ch;
                press.scan = key.scan;
                press.shift = key.shift;
                pending_.push_back(press);
            }
            break;
        case ScriptCommand::Kind::Wheel:
            event.kind = InputEvent::Kind::Wheel;
            event.y = command.notches;
            event.shift = command.shift;
            pending_.push_back(event);
            break;
        case ScriptCommand::Kind::Drop:
            event.kind = InputEvent::Kind::Drop;
            event.path = command.path;
            event.shift = command.shift;
            pending_.push_back(event);
            break;
        case ScriptCommand::Kind::Wait:
            waitUntil_ = clock_ + command.ms;
            lineTaken_ = false;
            break;
        case ScriptCommand::Kind::Clipboard:
            clipboard_ = command.text;
            lineTaken_ = false;
            break;
        case ScriptCommand::Kind::Shot:
            // Asks for a fresh frame first; the path is kept until the queue has been emptied.
            event.kind = InputEvent::Kind::Refresh;
            pending_.push_back(event);
            pendingShot_ = command.path;
            break;
        }
    }

    void writeFrame(const std::string& path) {
        // Before the first present the picture is all index 0 in a zeroed palette, so a shot comes
        // out black.
        if (frame_.empty()) frame_.assign(static_cast<size_t>(width_) * height_, 0);
        std::string error;
        // A failed write is only reported; the script carries on.
        if (!WriteIndexedPng(path, frame_.data(), width_, height_, palette_, error))
            std::fprintf(stderr, "headless display: %s\n", error.c_str());
    }

    int width_, height_;
    std::deque<ScriptCommand> script_;
    std::deque<InputEvent> pending_;
    bool lineTaken_ = false;
    std::optional<std::string> pendingShot_;
    std::string clipboard_;
    uint32_t clock_ = 0;
    uint32_t waitUntil_ = 0;
    // Empty while commands remain or before a poll has noticed that they ran out.
    std::optional<uint32_t> scriptEndedAt_;
    std::string recordDir_;
    unsigned recordedFrames_ = 0;
    std::vector<uint8_t> frame_;
    RgbColor palette_[256]{};
};

bool LoadScript(std::vector<ScriptCommand>& script, std::string& error) {
    const char* path = std::getenv("METAEVENTS");
    // Without a script the display starts with an empty one, and commands can still be appended.
    if (!path || !*path) return true;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::string("cannot read the event script METAEVENTS=") + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!ParseScript(text.str(), script, error)) {
        error = std::string("event script ") + path + ", " + error;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Display> OpenHeadlessDisplay(int width, int height, std::string& error) {
    std::vector<ScriptCommand> script;
    if (!LoadScript(script, error)) return nullptr;
    std::string recordDir;
    if (const char* dir = std::getenv("METARECORD"); dir && *dir) {
        std::error_code ec;
        // A failure here is not reported at once; it shows as a write error with each recorded
        // frame.
        std::filesystem::create_directories(dir, ec);
        recordDir = dir;
    }
    return std::make_unique<HeadlessDisplay>(width, height, std::move(script),
                                             std::move(recordDir));
}

namespace kit {

bool AppendHeadlessScript(std::string_view lines, std::string& error) {
    // The cast gives null both when no display is active and when another backend is.
    auto* headless = dynamic_cast<HeadlessDisplay*>(ActiveDisplay());
    if (!headless) {
        error = "the headless display is not running";
        return false;
    }
    std::vector<ScriptCommand> commands;
    // Parsing goes into a separate list, so lines with an error leave the running script
    // untouched.
    if (!ParseScript(lines, commands, error)) return false;
    headless->append(std::move(commands));
    return true;
}

}  // namespace kit
