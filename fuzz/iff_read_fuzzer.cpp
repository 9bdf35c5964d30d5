// Any bytes as an ILBM file: read with and without palette_only, then
// decoded whole and reduced; and the grid a gridded source carries looked
// for.
#include <cstdint>

#include "fuzz/fuzz_port.h"
#include "imagefiles/grid_record.h"
#include "imagefiles/iff.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_port();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* name = fuzz::input_file(data, size);
    _palData palette[16];
    iff_read(name, 1, palette);
    iff_read(name, 0, palette);
    // The same bytes decoded whole, as a picture deeper than the display is.
    fuzz::read_library_picture(data, size, PictureFormat::Ilbm);
    // The grid a gridded source file may carry.
    find_grid_record({data, size});
    return 0;
}
