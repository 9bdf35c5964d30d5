/*
 * Unpacks and packs rows of signed control codes: n from 0 to 127 precedes n + 1 literal bytes,
 * and n from -127 to -1 repeats the next byte 1 - n times. Unpacking can stop between codes and
 * resume from the returned counts. Packing scans the row once, holding back pending bytes until a
 * literal block or run is settled, and sends both through PackOutput, which also works as a size
 * count.
 */
#include "imagefiles/byterun1.h"

#include <cstring>

#include "imagefiles/byte_sink.h"

UnpackProgress byterun1_unpack(std::span<const uint8_t> in, std::span<uint8_t> row,
                               size_t produced) {
    size_t pos = 0;
    const size_t want = row.size();
    while (produced < want) {
        if (pos >= in.size()) return {pos, produced, UnpackStatus::NeedInput};
        const int8_t n = static_cast<int8_t>(in[pos]);
        // -128 is a code without data; it is consumed and fills nothing.
        if (n == -128) {
            ++pos;
            continue;
        }
        const size_t length = n >= 0 ? size_t(n) + 1 : size_t(1 - n);
        const size_t code_size = n >= 0 ? 1 + length : 2;
        if (in.size() - pos < code_size) return {pos, produced, UnpackStatus::NeedInput};
        // With 8 of 10 bytes filled, a code for 3 passes and stores 2, while a code for 4 is an
        // overrun.
        if (produced + length > want + 1) return {pos, produced, UnpackStatus::Overrun};
        // The one byte a last code may carry beyond the row is dropped.
        const size_t stored = produced + length > want ? want - produced : length;
        if (n >= 0)
            std::memcpy(row.data() + produced, in.data() + pos + 1, stored);
        else
            std::memset(row.data() + produced, in[pos + 1], stored);
        produced += stored;
        pos += code_size;
    }
    return {pos, produced, UnpackStatus::Done};
}

namespace {

class PackOutput {
public:
    explicit PackOutput(uint8_t* out) : sink_(out) {}
    void literal(const uint8_t* bytes, size_t m) {
        sink_.put(uint8_t(m - 1));
        sink_.put(bytes, m);
    }
    void run(size_t m, uint8_t value) {
        // A run of 3 is written as -2, byte 0xFE. The longest, 128, gives -127, so the no-data
        // code is never produced.
        sink_.put(uint8_t(1 - int(m)));
        sink_.put(value);
    }
    size_t size() const { return sink_.size(); }

private:
    ByteSink sink_;
};

constexpr size_t kMinRun = 3;
constexpr size_t kMaxRun = 128;
constexpr size_t kMaxLiteral = 128;

}  // namespace

size_t byterun1_pack(std::span<const uint8_t> row, uint8_t* out) {
    if (row.empty()) return 0;
    PackOutput packed(out);
    // The pending bytes are row[first .. first + count); a run of equal bytes
    // among them begins at first + run_start.
    size_t first = 0, count = 1, run_start = 0;
    bool in_run = false;
    uint8_t previous = row[0];
    for (size_t i = 1; i < row.size(); ++i) {
        const uint8_t v = row[i];
        ++count;
        if (!in_run) {
            if (count > kMaxLiteral) {
                packed.literal(&row[first], count - 1);
                first = i, count = 1, run_start = 0;
            } else if (v == previous) {
                if (count - run_start >= kMinRun) {
                    // Flushes only the bytes before the run. first stays put, so count - run_start
                    // remains the run's length.
                    if (run_start > 0) packed.literal(&row[first], run_start);
                    in_run = true;
                } else if (run_start == 0) {
                    // A pair opening the block becomes a run at once, having no literal to
                    // interrupt: A A B packs as FF A 00 B.
                    in_run = true;
                }
            } else {
                run_start = count - 1;
            }
        } else if (v != previous || count - run_start > kMaxRun) {
            // The newest byte is not part of this run; it starts the next block.
            packed.run(count - 1 - run_start, previous);
            first = i, count = 1, run_start = 0;
            in_run = false;
        }
        previous = v;
    }
    if (in_run)
        packed.run(count - run_start, previous);
    else
        packed.literal(&row[first], count);
    return packed.size();
}
