// PostScript Level 2 with DSC comments, written front to back: each band is an
// image read from currentfile through ASCII85 and run-length filters.
#include <cmath>
#include <string>

#include "platform/printer/page_document.h"
#include "platform/printer/stream_codecs.h"

namespace printer {
namespace {

// bdband takes an image dictionary, fills in the data source and draws it;
// flushing the ASCII85 filter afterwards reads the data up to its "~>", so
// the interpreter goes on after the band's data.
constexpr const char* kProlog =
    "%%BeginProlog\n"
    "/bdband { /bdA currentfile /ASCII85Decode filter def\n"
    "  dup /DataSource bdA /RunLengthDecode filter put image bdA flushfile } bind def\n"
    "/bdF1 /Courier findfont 10 scalefont def\n"
    "/bdF2 /Courier-Bold findfont 10 scalefont def\n"
    "%%EndProlog\n";

// What the image operators need to know of a sample space: the operand of setcolorspace, a Decode
// array with one 0 1 pair per component, and the bits per component.
struct SpaceForm {
    const char* name;
    const char* decode;
    int bits;
};

SpaceForm FormOf(SampleSpace space) {
    switch (space) {
    case SampleSpace::Gray1: return {"/DeviceGray", "[0 1]", 1};
    case SampleSpace::Gray: return {"/DeviceGray", "[0 1]", 8};
    case SampleSpace::Rgb: return {"/DeviceRGB", "[0 1 0 1 0 1]", 8};
    case SampleSpace::Cmyk: return {"/DeviceCMYK", "[0 1 0 1 0 1 0 1]", 8};
    }
    // Reached only by a value that is none of the enumerators; it is then described as 8-bit RGB.
    return {"/DeviceRGB", "[0 1 0 1 0 1]", 8};
}

// Calls come in page order: the constructor writes the header and setup, BeginPage and EndPage
// enclose the bands and text of a page, and Finish writes the trailer. The file is only written to
// here; closing it stays with the caller.
class PostScriptDocument final : public PageDocument {
public:
    PostScriptDocument(std::FILE* out, double width, double height) : out_(out), height_(height) {
        const std::string w = PageNumber(width), h = PageNumber(height);
        // The page count is not known yet, so the header says (atend) and Finish gives it in the
        // trailer. BoundingBox takes whole numbers and is rounded up to hold the page: A4, 595.28
        // by 841.89 points, gives 596 by 842.
        Put("%!PS-Adobe-3.0\n%%Creator: Tessivar Stitch Editor\n%%LanguageLevel: 2\n%%Pages: (atend)\n"
            "%%BoundingBox: 0 0 " + std::to_string(static_cast<int>(std::ceil(width))) + " " +
            std::to_string(static_cast<int>(std::ceil(height))) + "\n%%DocumentMedia: Plain " + w + " " + h +
            " 0 () ()\n%%EndComments\n");
        Put(kProlog);
        Put("%%BeginSetup\n<< /PageSize [" + w + " " + h + "] >> setpagedevice\n%%EndSetup\n");
    }

    bool BeginPage() override {
        ++pages_;
        // The save is matched by the restore in EndPage, so no graphics state set on one page
        // carries over to the next.
        Put("%%Page: " + std::to_string(pages_) + " " + std::to_string(pages_) + "\nsave\n");
        return ok_;
    }

    bool AddBand(const BandImage& band) override {
        const SpaceForm form = FormOf(band.space);
        const std::string columns = std::to_string(band.columns), rows = std::to_string(band.rows);
        // An image is drawn into the unit square, so translate puts the origin at the band's lower
        // left corner and scale stretches the square to its size. On a page 842 points high, a
        // band 72 from the top and 36 high starts at 842 - 72 - 36 = 734. The negative height in
        // ImageMatrix puts the first sample row at the top.
        Put("gsave " + PageNumber(band.left) + " " + PageNumber(height_ - band.top - band.height) + " translate " +
            PageNumber(band.width) + " " + PageNumber(band.height) + " scale " + form.name +
            " setcolorspace\n<< /ImageType 1 /Width " + columns + " /Height " + rows + " /BitsPerComponent " +
            std::to_string(form.bits) + " /Decode " + form.decode + " /ImageMatrix [" + columns + " 0 0 -" +
            rows + " 0 " + rows + "] >> bdband\n");
        // Run lengths first, ASCII85 around them: the filters in bdband undo the two in the
        // opposite order.
        Put(Ascii85Encode(RunLengthEncode(band.samples)));
        Put("\ngrestore\n");
        return ok_;
    }

    bool AddText(const TextLine& line) override {
        const std::string x = PageNumber(line.left), y = PageNumber(height_ - line.baseline);
        Put(std::string(line.bold ? "bdF2" : "bdF1") + " setfont " + x + " " + y + " moveto " +
            LiteralString(line.text) + " show\n");
        // Every Courier character advances 0.6 of the type size, so the length follows from the
        // byte count without font metrics. The bar starts 2.3 points below the baseline and is 0.6
        // high, ending 1.7 below it.
        if (line.underline)
            Put(x + " " + PageNumber(height_ - line.baseline - 2.3) + " " +
                PageNumber(0.6 * kTextSize * static_cast<double>(line.text.size())) + " 0.6 rectfill\n");
        return ok_;
    }

    bool EndPage() override {
        Put("restore showpage\n");
        return ok_;
    }

    bool Finish(std::string_view) override {
        Put("%%Trailer\n%%Pages: " + std::to_string(pages_) + "\n%%EOF\n");
        return ok_;
    }

private:
    // The first short write clears ok_ for good, and later calls then write nothing. That is how a
    // failure in the constructor still shows up in the result of BeginPage.
    void Put(std::string_view bytes) {
        if (ok_ && std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) ok_ = false;
    }

    std::FILE* out_;
    double height_;  // PostScript counts up from the page's foot
    bool ok_ = true;
    int pages_ = 0;
};

}  // namespace

std::unique_ptr<PageDocument> MakePostScriptDocument(std::FILE* out, double width, double height) {
    return std::make_unique<PostScriptDocument>(out, width, height);
}

}  // namespace printer
