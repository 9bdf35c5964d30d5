// Runs the graphics kit in the test process on the headless display, the way
// the program starts it: InitGrafix(-display) (by default 0x232, VGA 640 x 480
// in 16 colours), InitMouse, pointer shown at (0, 0), EventQueue(1); the
// destructor stops it all.
//   support::HeadlessSession kit("click 10 20\nkey Esc\n");
//   kit.script("type abc\n");      // more event script lines later
// The script must not run out while the code under test polls for a whole
// virtual minute: the kit then ends the process with status 3.
#pragma once
#include <cstdint>
#include <string>

#include "support/temp_dir.h"

namespace support {

class HeadlessSession {
public:
    explicit HeadlessSession(const std::string& script = "", int16_t display = 0x232);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Appends event script lines to the running display.
    void script(const std::string& lines);
    // A scratch directory that lives as long as the session.
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};

}  // namespace support
