// A picture made smaller by a whole factor as its RGBA rows arrive: each
// reduced pixel is the mean of the factor x factor block it stands for (the
// blocks at the right and bottom edges may be narrower), colours weighted by
// their opacity, so that a block flattened over white comes out as its
// pixels flattened over white would on average. Only one reduced row of
// sums is held.
#pragma once
#include <cstdint>
#include <vector>

class BoxAverage {
public:
    // out receives ceil(width / factor) x ceil(height / factor) RGBA pixels.
    BoxAverage(int width, int height, int factor, std::vector<uint8_t>& out);
    void add_row(const uint8_t* rgba);  // width pixels, rows top to bottom

private:
    void emit_row();

    int width_, height_, factor_, reduced_width_;
    int rows_in_ = 0, row_ = 0;
    std::vector<uint64_t> sums_;  // per reduced pixel: red, green, blue weighted by alpha, alpha
    std::vector<uint8_t>& out_;
};
