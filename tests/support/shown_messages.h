// Messages on standard error instead of panels that wait for a click, for
// tests that check what the system showed.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "toolkit/message.h"

namespace support {

// While it lives, messages go to standard error, where shown() reads them.
class ShownMessages {
public:
    ShownMessages() {
        messages_on_stderr = true;
        testing::internal::CaptureStderr();
    }
    ~ShownMessages() {
        testing::internal::GetCapturedStderr();
        messages_on_stderr = false;
    }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;

    // The messages shown since the last call, one a line.
    std::string shown() {
        std::string text = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return text;
    }
};

}  // namespace support
