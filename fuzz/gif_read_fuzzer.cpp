// Any bytes as a GIF file: decoded, reduced and drawn into the port.
#include <cstdint>

#include "fuzz/fuzz_port.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_port();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::read_library_picture(data, size, PictureFormat::Gif);
    return 0;
}
