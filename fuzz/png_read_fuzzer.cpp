// Any bytes as a PNG file: decoded, reduced and drawn into the port; and
// the grid a gridded source carries looked for.
#include <cstdint>

#include "fuzz/fuzz_port.h"
#include "imagefiles/grid_record.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_port();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_library_picture(data, size, PictureFormat::Png);
    // The grid a gridded source file may carry.
    find_grid_record({data, size});
    return 0;
}
