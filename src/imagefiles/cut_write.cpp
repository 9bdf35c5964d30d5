/*
 * Sends the header, then reads, packs and writes one row at a time through two reused buffers. A
 * short write ends the job at once, leaving earlier output in the stream.
 */
#include "imagefiles/cut.h"
#include "imagefiles/cut_pack.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"

uint8_t CUTInfo[kCutHeaderSize];

uint8_t WriteBitmapToCUT(int16_t width, int16_t height, _bitmap* bitmap, std::FILE* file) {
    if (!bitmap || width < 0) return 1;
    CutFmtPackHeader(width, height, CUTInfo);
    if (std::fwrite(CUTInfo, 1, kCutHeaderSize, file) != size_t(kCutHeaderSize)) return 1;
    HeapBlock packed(size_t(cut_line_buffer_size(width)));
    HeapBlock pixels(size_t(width) + 1);
    if (!packed.get() || !pixels.get()) return 1;
    for (int16_t y = 0; y < height; ++y) {
        GetPixelRow(0, y, width, pixels.get());
        // The cast restores sizes above 32767, which int16_t returns as negative.
        const size_t size = uint16_t(CutFmtPackLineAndHeader(pixels.get(), width, packed.get()));
        if (std::fwrite(packed.get(), 1, size, file) != size) return 1;
    }
    return 0;
}
