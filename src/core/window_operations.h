// The operations the application windows carry from the editing tools.
#pragma once

// The output window's square redraw after a touch-up and the magnifier's
// refresh; called once at start-up, before any window opens.
void bind_window_operations();
