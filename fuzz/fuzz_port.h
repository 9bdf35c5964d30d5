// What the reader fuzzers share: the kit started on the headless display in
// the mode TESSIVAR_FUZZ_DISPLAY names (a display code, 0x232 by default), a
// small memory port made current, and each input written to a file for the
// readers to open.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "imagefiles/picture_file.h"
#include "platform/graphics/kit.h"
#include "toolkit/local_bits.h"

namespace fuzz {

// Small enough that rows are cheap, big enough for several bytes per line.
constexpr int kPortWidth = 70, kPortHeight = 40;

inline void start_port() {
    setenv("METADISPLAY", "headless", 1);
    const char* chosen = std::getenv("TESSIVAR_FUZZ_DISPLAY");
    const long code = chosen ? std::strtol(chosen, nullptr, 0) : 0x232;
    if (InitGrafix(int16_t(-code)) != 0) {
        std::fprintf(stderr, "fuzz: cannot start the kit: %s\n", GrafixOpenError());
        std::abort();
    }
    _metaPort* port = activate_new_port();
    if (!port || init_port_bitmap(port, kPortWidth, kPortHeight) != 0) std::abort();
    SetPort(port);
}

// The input as a file for the readers to open by name: one file in memory,
// rewritten for each input, so no run leaves files behind however it ends.
inline const char* input_file(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("tessivar-fuzz", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
    return path.c_str();
}

// A picture of the libraries' formats read, reduced to the display's colours
// (dithered every other time) and drawn into the port, half the time with
// a grid known (one stitch), so that the decoders' reductions run too. The
// pixel limit is small, so that a header's promise is no reason for the
// fuzzer's memory limit to stop the run.
inline void read_library_picture(const uint8_t* data, size_t size, PictureFormat format) {
    constexpr uint64_t kFuzzPixels = uint64_t(1) << 20;
    const char* name = input_file(data, size);
    dither_pictures = size % 2 == 1;
    IndexedPicture picture;
    const PixelsNeeded need = size % 4 >= 2 ? PixelsNeeded{1, 1, 0, 0} : PixelsNeeded{};
    if (read_picture_file(name, format, QueryColors() + 1, picture, kFuzzPixels, need)) put_indexed_picture(picture);
}

}  // namespace fuzz
