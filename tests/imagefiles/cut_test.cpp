// The CUT writer on a memory port: the whole file, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>

#include "imagefiles/cut.h"
#include "imagefiles/picture_port.h"

namespace {

using namespace pictures_test;

TEST(CutWrite, WritesHeaderAndOnePackedLinePerRow) {
    start_display(kVga256);
    MemoryPort port(4, 2);
    const int rows[2][4] = {{1, 2, 3, 4}, {200, 200, 200, 7}};
    // The table is indexed by row first, while fill passes x first, hence rows[y][x].
    port.fill([&](int x, int y) { return rows[y][x]; });
    const std::string path = scratch_path("two.cut");
    std::FILE* f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(WriteBitmapToCUT(4, 2, port.bitmap(), f), 0);
    std::fclose(f);
    // Six header bytes, then one packed line per row. The second row is a run of three 200s (0x83)
    // and a literal 7, with 5 bytes after its size.
    EXPECT_EQ(read_file(path), (Bytes{4, 0, 2, 0, 0, 0,              //
                                      6, 0, 4, 1, 2, 3, 4, 0,        //
                                      5, 0, 0x83, 200, 1, 7, 0}));
}

TEST(CutWrite, RefusesANullBitmap) {
    start_display(kVga16);
    std::FILE* f = std::tmpfile();
    // A null bitmap is reported by the return value 1.
    EXPECT_EQ(WriteBitmapToCUT(4, 2, nullptr, f), 1);
    std::fclose(f);
}

}  // namespace
