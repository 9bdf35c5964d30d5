/*
 * Starts the kit's parts in a fixed order and stops them in reverse, with the event script passed
 * on to the headless display.
 */
#include "support/headless_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/graphics/events.h"
#include "platform/graphics/grafix.h"
#include "platform/graphics/headless_control.h"
#include "platform/graphics/pointer.h"

namespace support {

HeadlessSession::HeadlessSession(const std::string& script, int16_t display) {
    setenv("METADISPLAY", "headless", 1);
    // Settings inherited from the environment must not reach the session.
    unsetenv("METAEVENTS");
    unsetenv("METARECORD");
    // Throwing here skips the destructor, so the stop calls do not run for a kit that never
    // started.
    if (InitGrafix(static_cast<int16_t>(-display)) != 0)
        throw std::runtime_error(std::string("headless kit did not start: ") + GrafixOpenError());
    InitMouse(0x20);
    MoveCursor(0, 0);
    ShowCursor();
    EventQueue(1);
    this->script(script);
}

HeadlessSession::~HeadlessSession() {
    StopEvent();
    StopMouse();
    StopGrafix();
}

void HeadlessSession::script(const std::string& lines) {
    std::string error;
    if (!kit::AppendHeadlessScript(lines, error)) ADD_FAILURE() << "event script: " << error;
}

}  // namespace support
