// Decoding and encoding a large 16-colour picture (4096 x 4096 by default)
// into and from a memory port, beside netpbm's ilbmtoppm and pcxtoppm on the
// same files. Prints the times and our speed relative to netpbm's.
//   bench_pictures [SIZE] [DIR]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "imagefiles/iff.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "platform/graphics/kit.h"
#include "toolkit/local_bits.h"
#include "toolkit/metastuf.h"

#include "bench_support.h"

namespace {

// Areas of flat colour crossed by noisy stripes: runs and literals both.
void paint(_metaPort* port, int size) {
    SetPort(port);
    std::mt19937 rng(7);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool noisy = (y / 64) % 4 == 0;
            PenColor(noisy ? int32_t(rng() % 16) : ((x / 97 + y / 131) % 16));
            SetPixel(int16_t(x), int16_t(y));
        }
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 4096;
    const std::string dir = argc > 2 ? argv[2] : "/tmp";
    const std::string lbm = dir + "/bench_pictures.lbm", pcx = dir + "/bench_pictures.pcx";
    setenv("METADISPLAY", "headless", 1);
    if (InitGrafix(-0x232) != 0) {
        std::fprintf(stderr, "bench_pictures: %s\n", GrafixOpenError());
        return 1;
    }
    _metaPort* port = activate_new_port();
    if (!port || init_port_bitmap(port, size, size) != 0) return 1;
    paint(port, size);
    SetPort(port);
    // The standard colours in both files, so that every tool shows the same picture.
    palette_to_PCX(default_palette, 4);
    palette_to_rgb(default_palette, kFilePaletteColors, IFF_info.colormap);

    const double iff_encode = bench::best_of(3, [&] { return iff_write(lbm.c_str(), 0, 0) == 0; });
    const double pcx_encode = bench::best_of(3, [&] { return pcx_write(pcx.c_str()) == 0; });
    const double iff_decode = bench::best_of(3, [&] { return iff_read(lbm.c_str(), 0, nullptr) == 0; });
    const double pcx_decode = bench::best_of(3, [&] { return pcx_read(pcx.c_str(), 0, nullptr) == 0; });
    const double ilbmtoppm = bench::best_of(3, [&] { return bench::run("ilbmtoppm " + lbm + " >/dev/null 2>&1"); });
    const double pcxtoppm = bench::best_of(3, [&] { return bench::run("pcxtoppm " + pcx + " >/dev/null 2>&1"); });

    std::printf("%d x %d, 16 colours, best of 3 (seconds)\n", size, size);
    std::printf("  ILBM decode into port  %7.3f   ilbmtoppm %7.3f   ratio netpbm/ours %.2f\n",
                iff_decode, ilbmtoppm, ilbmtoppm / iff_decode);
    std::printf("  PCX  decode into port  %7.3f   pcxtoppm  %7.3f   ratio netpbm/ours %.2f\n",
                pcx_decode, pcxtoppm, pcxtoppm / pcx_decode);
    std::printf("  ILBM encode from port  %7.3f\n", iff_encode);
    std::printf("  PCX  encode from port  %7.3f\n", pcx_encode);
    free_localbits(&port->portBMap);
    free_port(port);
    StopGrafix();
    return 0;
}
