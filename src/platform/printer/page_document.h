// A document of pages written as it goes, in PDF or PostScript Level 2:
// images one band of rows at a time, and lines of text in Courier. Positions
// are in points from the page's top left corner.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace printer {

enum class SampleSpace {
    Gray1,  // one bit per sample, 0 black, rows padded to whole bytes
    Gray,
    Rgb,
    Cmyk,
};

struct BandImage {
    int columns = 0, rows = 0;  // samples
    SampleSpace space = SampleSpace::Rgb;
    std::span<const uint8_t> samples;  // rows top to bottom
    double left = 0, top = 0, width = 0, height = 0;  // where on the page, in points
};

struct TextLine {
    std::string_view text;
    double left = 0, baseline = 0;  // points
    bool bold = false, underline = false;
};

constexpr double kTextSize = 10;         // points; Courier's advance is 0.6 of it
constexpr double kTextLineHeight = 12;

class PageDocument {
public:
    virtual ~PageDocument() = default;
    // Each false when writing failed.
    virtual bool BeginPage() = 0;
    virtual bool AddBand(const BandImage& band) = 0;
    virtual bool AddText(const TextLine& line) = 0;
    virtual bool EndPage() = 0;
    // Ends the document; a PDF keeps the title in its document information.
    virtual bool Finish(std::string_view title) = 0;
};

// Documents of pages width x height points written to out, which they do not own.
std::unique_ptr<PageDocument> MakePdfDocument(std::FILE* out, double width, double height);
std::unique_ptr<PageDocument> MakePostScriptDocument(std::FILE* out, double width, double height);

// bytes in one row of a band's samples.
size_t RowBytes(SampleSpace space, int columns);

}  // namespace printer

namespace printer {
// A number as both languages write it: at most three decimals, no exponent.
std::string PageNumber(double value);
// A (...) string literal of both languages, escaping \, ( and ) and writing
// bytes outside printable ASCII as octal.
std::string LiteralString(std::string_view text);
}  // namespace printer
