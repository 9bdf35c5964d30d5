// Messages on standard error instead of panels that wait for a click, for the
// tests of the gridding dialogs and processing.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "toolkit/message.h"

// While it lives, messages go to standard error, where text() reads them.
struct StderrMessages {
    StderrMessages() {
        messages_on_stderr = true;
        testing::internal::CaptureStderr();
    }
    ~StderrMessages() { messages_on_stderr = false; }
    std::string text() { return testing::internal::GetCapturedStderr(); }
};
