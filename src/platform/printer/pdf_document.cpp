// PDF 1.4 written front to back: each band becomes a Flate-compressed image
// object as soon as it comes; a page's content stream (a few operators per
// band and text line) and its page object follow at the page's end, and the
// page tree, catalogue and cross-reference table at the document's end.
#include <string>
#include <vector>

#include "platform/printer/page_document.h"
#include "platform/printer/stream_codecs.h"

namespace printer {
namespace {

// Fixed object numbers, reserved so that pages can name their parent before the page tree is
// written. The references "1 0 R" to "4 0 R" in the strings below repeat them and must change with
// them.
constexpr int kCatalog = 1, kPages = 2, kCourier = 3, kCourierBold = 4;

const char* ColourSpaceName(SampleSpace space) {
    switch (space) {
    case SampleSpace::Gray1:
    case SampleSpace::Gray: return "/DeviceGray";
    case SampleSpace::Rgb: return "/DeviceRGB";
    case SampleSpace::Cmyk: return "/DeviceCMYK";
    }
    return "/DeviceRGB";
}

// Expects BeginPage, then bands and text, then EndPage for each page, and one Finish at the end.
// Bands go to the file at once, while the operators that place them and the text wait in content_
// until EndPage. Every write passes through Put, whose byte count supplies the offsets for the
// cross-reference table.
class PdfDocument final : public PageDocument {
public:
    PdfDocument(std::FILE* out, double width, double height) : out_(out), width_(width), height_(height) {
        // The bytes above 127 in the comment line mark the file as binary for tools that would
        // otherwise treat it as text.
        Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        Object(kCourier, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
        Object(kCourierBold, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold /Encoding /WinAnsiEncoding >>");
    }

    bool BeginPage() override {
        content_.clear();
        images_.clear();
        return ok_;
    }

    bool AddBand(const BandImage& band) override {
        std::vector<uint8_t> packed;
        // Compression comes before the object is started, because the dictionary states the packed
        // length ahead of the data.
        if (!Deflate(band.samples, packed)) return ok_ = false;
        const int id = NewObject();
        images_.push_back(id);
        Put("<< /Type /XObject /Subtype /Image /Width " + std::to_string(band.columns) + " /Height " +
            std::to_string(band.rows) + " /ColorSpace " + ColourSpaceName(band.space) + " /BitsPerComponent " +
            (band.space == SampleSpace::Gray1 ? "1" : "8") + " /Filter /FlateDecode /Length " +
            std::to_string(packed.size()) + " >>\nstream\n");
        Put(std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
        Put("\nendstream\nendobj\n");
        // PDF measures y upwards from the bottom: a band at top 72, 144 high, on a 792 point page
        // is placed at 576. The matrix stretches the unit square to the band's size, and q and Q
        // keep it from affecting later operators.
        content_ += "q " + PageNumber(band.width) + " 0 0 " + PageNumber(band.height) + " " +
                    PageNumber(band.left) + " " + PageNumber(height_ - band.top - band.height) + " cm /Im" +
                    std::to_string(id) + " Do Q\n";
        return ok_;
    }

    bool AddText(const TextLine& line) override {
        const double y = height_ - line.baseline;
        content_ += std::string("BT ") + (line.bold ? "/F2 " : "/F1 ") + PageNumber(kTextSize) + " Tf " +
                    PageNumber(line.left) + " " + PageNumber(y) + " Td " + LiteralString(line.text) + " Tj ET\n";
        // A filled bar 0.6 points high whose lower edge is 2.3 below the baseline; 12 characters
        // make it 0.6 * 10 * 12 = 72 points long.
        if (line.underline)
            content_ += PageNumber(line.left) + " " + PageNumber(y - 2.3) + " " +
                        PageNumber(0.6 * kTextSize * static_cast<double>(line.text.size())) + " 0.6 re f\n";
        return ok_;
    }

    bool EndPage() override {
        const int contents = NewObject();
        Put("<< /Length " + std::to_string(content_.size()) + " >>\nstream\n" + content_ + "\nendstream\nendobj\n");
        std::string images;
        // Resource names carry the object number, matching the Do operators of AddBand: the first
        // image of a document is /Im5, object 5.
        for (const int id : images_) images += " /Im" + std::to_string(id) + " " + std::to_string(id) + " 0 R";
        // NewObject writes the object's heading, so it has to run before the page dictionary is
        // put out.
        pages_.push_back(NewObject());
        Put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + PageNumber(width_) + " " + PageNumber(height_) +
            "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /XObject <<" + images + " >> >> /Contents " +
            std::to_string(contents) + " 0 R >>\nendobj\n");
        return ok_;
    }

    bool Finish(std::string_view title) override {
        std::string kids;
        for (const int id : pages_) kids += std::to_string(id) + " 0 R ";
        // The page tree can be written now that all page numbers are known.
        Object(kPages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
        Object(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
        const int info = NewObject();
        Put("<< /Title " + LiteralString(title) + " /Producer (Tessivar Stitch Editor) >>\nendobj\n");
        // Taken before the table is written, since startxref must give the position of the word
        // xref.
        const long xref = offset_;
        // Entry 0 is the head of the free list that the format requires; the count includes it.
        Put("xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n");
        for (size_t id = 1; id < offsets_.size(); ++id) {
            char entry[24];
            // Each entry is exactly 20 bytes, line end included, because readers find an object's
            // entry by multiplication. By now objects 1 to 4 have been started too, so no reserved
            // offset is still 0.
            std::snprintf(entry, sizeof entry, "%010ld 00000 n \n", offsets_[id]);
            Put(entry);
        }
        Put("trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root 1 0 R /Info " + std::to_string(info) +
            " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
        return ok_;
    }

private:
    void Put(std::string_view bytes) {
        // After the first failure nothing more is written and ok_ stays false, so later calls
        // report it as well.
        if (ok_ && std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) ok_ = false;
        // Counts from the document's first byte, so out has to be at the start of the file for the
        // offsets to hold.
        offset_ += static_cast<long>(bytes.size());
    }
    // Starts the next free object and returns its number.
    int NewObject() {
        // The next number is the table's size, so numbers run without gaps from 5.
        const int id = static_cast<int>(offsets_.size());
        offsets_.push_back(0);
        Start(id);
        return id;
    }
    void Start(int id) {
        // Recorded before the heading is written, as the table must point at the object number
        // itself.
        offsets_[id] = offset_;
        Put(std::to_string(id) + " 0 obj\n");
    }
    void Object(int id, const std::string& body) {
        Start(id);
        Put(body + "\nendobj\n");
    }

    std::FILE* out_;
    double width_, height_;
    bool ok_ = true;
    long offset_ = 0;
    std::vector<long> offsets_ = std::vector<long>(kCourierBold + 1, 0);  // by object number, 0 unused
    std::vector<int> pages_;
    std::string content_;
    std::vector<int> images_;
};

}  // namespace

std::unique_ptr<PageDocument> MakePdfDocument(std::FILE* out, double width, double height) {
    // The constructor already writes the header and fonts; a failure there shows in the result of
    // the first BeginPage.
    return std::make_unique<PdfDocument>(out, width, height);
}

}  // namespace printer
