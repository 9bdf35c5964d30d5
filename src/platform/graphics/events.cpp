// The event queue. The kit takes input from the backend only when the queue is
// empty, and stops at the first queued event, so the queue holds what happened
// in order with the pointer position of that moment. Positions are kept in
// screen pixels and converted to the current port's coordinates (virtual ones
// included) when KeyEvent hands an event out.
#include "events.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <optional>
#include <thread>

#include "coordinates.h"
#include "grafix.h"
#include "pointer_state.h"
#include "ports.h"
#include "presenter.h"
#include "screen.h"

namespace {

// The longest an idle poll waits. Input ends the wait at once, so this only
// bounds how late a loop that watches the clock looks again: a frame's time,
// few enough wake-ups that an idle program costs next to nothing.
constexpr uint32_t kIdleWaitMs = 16;
// A program that spent this long away from the queue since the last poll was
// doing a step of work (a printer band, a chart row), not waiting.
constexpr auto kWorkStep = std::chrono::milliseconds(1);

struct Queue {
    bool collecting = false;
    std::deque<_event> events;  // positions in screen pixels
    std::deque<std::string> droppedPaths;  // one per queued kScanDropped event
    std::string droppedFile;               // of the last one handed out
    std::optional<_event> lastTaken;  // as queued, for PutBackEvent
    uint32_t drawCountAtEmptyPoll = 0;
    std::chrono::steady_clock::time_point lastReturn;
    void (*closeHandler)() = nullptr;
};

Queue queue;

_event Record(uint8_t ch, uint8_t scan, uint16_t shift) {
    const _point at = kit::PointerPosition();
    _event event{};
    event.eventChar = ch;
    event.eventScan = scan;
    event.eventState = static_cast<uint16_t>((shift & kShiftBits) | kit::PointerButtons());
    event.eventX = at.X;
    event.eventY = at.Y;
    return event;
}

// True when the event went into the queue.
bool Enqueue(const _event& event) {
    if (!queue.collecting) return false;
    queue.events.push_back(event);
    return true;
}

void CloseRequested() {
    if (queue.closeHandler) {
        queue.closeHandler();
        return;
    }
    StopGrafix();
    std::exit(0);
}

// Takes backend input until an event was queued or none is pending.
void Pump() {
    Display* display = kit::ActiveDisplay();
    if (!display) return;
    InputEvent input;
    while (display->poll(input)) {
        switch (input.kind) {
        case InputEvent::Kind::Motion:
            kit::PointerMotion(input.x, input.y);
            break;
        case InputEvent::Kind::Refresh:
            kit::PresentNow();
            break;
        case InputEvent::Kind::Quit:
            CloseRequested();
            break;
        case InputEvent::Kind::Key:
            if (Enqueue(Record(input.ch, input.scan, input.shift))) return;
            break;
        case InputEvent::Kind::Wheel: {
            _event wheel = Record(0, kScanWheel, input.shift);
            wheel.eventWheelX = static_cast<int8_t>(std::clamp<int>(input.x, -127, 127));
            wheel.eventWheelY = static_cast<int8_t>(std::clamp<int>(input.y, -127, 127));
            if (Enqueue(wheel)) return;
            break;
        }
        case InputEvent::Kind::Drop:
            if (!Enqueue(Record(0, kScanDropped, input.shift))) break;
            queue.droppedPaths.push_back(input.path);
            return;
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp: {
            const uint16_t buttons = kit::PointerButtons();
            kit::SetPointerButtons(input.kind == InputEvent::Kind::ButtonDown
                                       ? buttons | input.button
                                       : buttons & ~input.button);
            if (Enqueue(Record(0, 0, input.shift))) return;
            break;
        }
        }
    }
}

void ToPortCoordinates(_event& event) {
    if (const _metaPort* port = CurrentPort()) {
        const _point local = kit::BitmapToLocal(port, event.eventX, event.eventY);
        event.eventX = local.X;
        event.eventY = local.Y;
    }
}

// An empty poll. A loop that draws between polls, or does a step of work, is
// busy: only keep the display fed. One that polls with nothing drawn is
// idle: show the frame and wait a moment for input instead of spinning; a
// frame that changed too soon after the last one (the pointer moving) waits
// for its turn instead, so frames keep to the frame rate.
void EmptyPoll(bool afterWork) {
    const bool drawn = kit::DrawingCount() != queue.drawCountAtEmptyPoll;
    queue.drawCountAtEmptyPoll = kit::DrawingCount();
    if (drawn || afterWork) {
        kit::PresentIfDue();
        return;
    }
    const uint32_t early = kit::MsUntilFrameDue();
    if (!early) kit::PresentNow();
    if (Display* display = kit::ActiveDisplay())
        display->waitForInput(early ? std::min(early, kIdleWaitMs) : kIdleWaitMs);
}

int16_t TakeEvent(int16_t wait, bool afterWork, _event* ev) {
    for (;;) {
        if (queue.events.empty()) Pump();
        if (!queue.events.empty()) {
            *ev = queue.events.front();
            queue.lastTaken = *ev;
            queue.events.pop_front();
            if (ev->eventScan == kScanDropped && !queue.droppedPaths.empty()) {
                queue.droppedFile = std::move(queue.droppedPaths.front());
                queue.droppedPaths.pop_front();
            }
            ToPortCoordinates(*ev);
            kit::PresentIfDue();
            return 1;
        }
        EmptyPoll(afterWork);
        afterWork = false;  // a waiting KeyEvent goes on polling without work between
        if (!wait || !kit::ActiveDisplay()) {
            queue.lastTaken.reset();  // nothing was taken: nothing to put back
            *ev = Record(0, 0xFF, 0);
            ToPortCoordinates(*ev);
            return 0;
        }
    }
}

}  // namespace

void EventQueue(int16_t on) { queue.collecting = on != 0; }

void StopEvent() {
    queue.collecting = false;
    queue.events.clear();
    queue.droppedPaths.clear();
    queue.lastTaken.reset();
}

void PutBackEvent() {
    if (!queue.collecting || !queue.lastTaken) return;
    queue.events.push_front(*queue.lastTaken);
    queue.lastTaken.reset();
}

const char* DroppedFile() { return queue.droppedFile.c_str(); }

int16_t KeyEvent(int16_t wait, _event* ev) {
    const auto called = std::chrono::steady_clock::now();
    const bool afterWork = called - queue.lastReturn >= kWorkStep;
    const int16_t taken = TakeEvent(wait, afterWork, ev);
    queue.lastReturn = std::chrono::steady_clock::now();
    return taken;
}

void SetCloseRequestHandler(void (*handler)()) { queue.closeHandler = handler; }

uint32_t KitMillis() {
    if (Display* display = kit::ActiveDisplay()) return display->nowMs();
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void KitDelay(uint32_t ms) {
    if (Display* display = kit::ActiveDisplay()) {
        kit::PresentNow();
        display->delay(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
