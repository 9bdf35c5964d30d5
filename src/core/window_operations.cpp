#include "core/window_operations.h"

#include "editing/magnifier.h"
#include "editing/touchup.h"
#include "model/shared_state.h"

void bind_window_operations() {
    // A touched chart square gets its symbol back.
    windowarray[kOutputWindow].touchup_redraw = output_touchup_redraw;
    windowarray[kMagnifyWindow].refresh = refresh_magnify;
}
