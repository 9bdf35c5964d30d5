// Loading a 4000 x 3000 photo-like JPEG and reducing it to 16 colours: the
// decode and the reduction in memory, the whole load through tessivar-pic,
// and ImageMagick's own "-colors 16 +dither" on the same file. Prints the
// times, the ratios and the mean error of both reductions.
//   bench_modern [WIDTH HEIGHT] [DIR]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imagefiles/picture_colors.h"
#include "imagefiles/picture_file.h"

#include "bench_support.h"

namespace {

// The RGB bytes of a binary PPM of maximum 255 (its header has no comments).
std::vector<uint8_t> ppm_pixels(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, top = 0;
    in >> magic >> width >> height >> top;
    in.get();
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

double rms_error(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return a.size() == b.size() && !a.empty() ? std::sqrt(sum / double(a.size())) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 4000, height = argc > 2 ? std::atoi(argv[2]) : 3000;
    const std::string dir = argc > 3 ? argv[3] : argc == 2 ? argv[1] : "/tmp";
    const std::string jpeg = dir + "/bench_modern.jpg", original = dir + "/bench_modern.ppm";
    const std::string ours = dir + "/bench_modern_ours.ppm", theirs = dir + "/bench_modern_magick.ppm";
    const std::string tool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-pic";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!bench::run("convert -seed 7 -size " + size + " plasma:fractal -blur 0x2 -quality 90 " + jpeg) ||
        !bench::run("convert " + jpeg + " -depth 8 " + original))
        return 1;

    IndexedPicture picture;
    const double in_memory = bench::best_of(3, [&] { return read_picture_file(jpeg.c_str(), PictureFormat::Jpeg, 16, picture); });
    const double through_tool = bench::best_of(3, [&] { return bench::run(tool + " " + jpeg + " " + ours); });
    const double magick =
        bench::best_of(3, [&] { return bench::run("convert " + jpeg + " +dither -colors 16 -depth 8 " + theirs + " 2>/dev/null"); });
    const std::vector<uint8_t> source = ppm_pixels(original);

    std::printf("%s photo-like JPEG to 16 colours, best of 3 (seconds)\n", size.c_str());
    std::printf("  decode and reduce in memory      %7.3f\n", in_memory);
    std::printf("  tessivar-pic to PPM, whole road  %7.3f\n", through_tool);
    std::printf("  ImageMagick -colors 16 +dither   %7.3f   ratio ours/ImageMagick: in memory %.2f, tool %.2f\n",
                magick, in_memory / magick, through_tool / magick);
    std::printf("  mean error (RMS, 8-bit steps): ours %.2f, ImageMagick %.2f\n", rms_error(ppm_pixels(ours), source),
                rms_error(ppm_pixels(theirs), source));
    return 0;
}
