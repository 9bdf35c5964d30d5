// Renders a printed PDF or PostScript file with Ghostscript or poppler and
// reads the pages back as netpbm rasters; runs the other poppler tools.
//   auto pages = RenderPages(file, "png16m", 50);   // gs: ppmraw pages
//   pages[0].at(x, y, 0)
#pragma once
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/printed_files.h"

namespace printer_test {

struct Raster {
    int width = 0, height = 0, channels = 0;  // pbm: 1 channel, 1 = black
    std::vector<uint8_t> samples;
    int at(int x, int y, int channel = 0) const {
        return samples[(static_cast<size_t>(y) * width + x) * channels + channel];
    }
};

inline constexpr auto& ReadBytes = support::printed::read_file;

// P4, P5, P6 or P7 (gs's pamcmyk32) with a maximum of 255; empty when not.
inline Raster ParseNetpbm(const std::string& bytes) {
    Raster raster;
    std::istringstream in(bytes);
    std::string magic;
    in >> magic;
    int maximum = 255;
    if (magic == "P7") {
        for (std::string word; in >> word && word != "ENDHDR";) {
            if (word == "WIDTH") in >> raster.width;
            if (word == "HEIGHT") in >> raster.height;
            if (word == "DEPTH") in >> raster.channels;
            if (word == "MAXVAL") in >> maximum;
        }
    } else {
        auto number = [&in] {
            while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
            int value = 0;
            in >> value;
            return value;
        };
        raster.width = number();
        raster.height = number();
        if (magic != "P4") maximum = number();
        raster.channels = magic == "P6" ? 3 : 1;
    }
    in.get();
    if (maximum != 255 || raster.width <= 0) return {};
    const size_t pixels = static_cast<size_t>(raster.width) * raster.height;
    const std::string data = bytes.substr(static_cast<size_t>(in.tellg()));
    if (magic == "P4") {
        const size_t row = (raster.width + 7) / 8;
        if (data.size() < row * raster.height) return {};
        raster.samples.resize(pixels);
        for (int y = 0; y < raster.height; ++y)
            for (int x = 0; x < raster.width; ++x)
                raster.samples[static_cast<size_t>(y) * raster.width + x] =
                    (static_cast<uint8_t>(data[y * row + x / 8]) >> (7 - x % 8)) & 1;
        return raster;
    }
    if (data.size() < pixels * raster.channels) return {};
    raster.samples.assign(data.begin(), data.begin() + pixels * raster.channels);
    return raster;
}

inline constexpr auto& Run = support::printed::run;
inline constexpr auto& PdfPages = support::printed::pages;

// Every page of file rendered by Ghostscript (device pbmraw, pgmraw, ppmraw
// or pamcmyk32) at dpi, without anti-aliasing.
inline std::vector<Raster> RenderPages(const std::string& file, const std::string& device, int dpi) {
    const std::filesystem::path out = std::filesystem::path(file).parent_path() / "rendered";
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    const auto result = Run("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device,
                                            "-r" + std::to_string(dpi), "-sOutputFile=" + (out / "%03d.pnm").string(),
                                            file});
    std::vector<Raster> pages;
    if (result.status != 0) return pages;
    for (int n = 1; std::filesystem::exists(out / (std::to_string(1000 + n).substr(1) + ".pnm")); ++n)
        pages.push_back(ParseNetpbm(ReadBytes((out / (std::to_string(1000 + n).substr(1) + ".pnm")).string())));
    return pages;
}

// Page one of a PDF rendered by poppler as RGB.
inline Raster RenderWithPoppler(const std::string& file, int dpi) {
    const std::string out = (std::filesystem::path(file).parent_path() / "poppler").string();
    const auto result = Run("/usr/bin/pdftoppm", {"-r", std::to_string(dpi), "-f", "1", "-singlefile", "-aa", "no",
                                                  "-aaVector", "no", file, out});
    return result.status == 0 ? ParseNetpbm(ReadBytes(out + ".ppm")) : Raster{};
}

}  // namespace printer_test
