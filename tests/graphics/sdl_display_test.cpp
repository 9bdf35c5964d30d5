// The editor on the SDL display with no desktop to show a window on: it must
// say how to run without one and end, not wait on an invisible window.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

TEST(SdlDisplay, WithoutADesktopTheEditorNamesTheHeadlessDisplayAndEnds) {
    for (const char* display : {"sdl", ""}) {  // "": unset, SDL by default
        support::RunOptions options;
        options.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""},
                       {"METADISPLAY", display}, {"METAPARM", "-e:7;"}};
        options.timeoutSeconds = 30;
        const support::RunResult result = support::RunProgram(options);
        EXPECT_FALSE(result.timedOut) << display;
        EXPECT_EQ(result.status, 1) << display;
        EXPECT_NE((result.out + result.err).find("METADISPLAY=headless"), std::string::npos)
            << display << ": " << result.out << result.err;
    }
}

}  // namespace
