// Readers and writers when the toolkit's allocator runs dry: each fails
// cleanly with its status, leaving nothing allocated behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imagefiles/cut.h"
#include "imagefiles/iff.h"
#include "imagefiles/pcx.h"
#include "imagefiles/picture_port.h"
#include "toolkit/tool_memory.h"

namespace {

using namespace pictures_test;

int allocations_left = 0;
int outstanding = 0;
void* allocate_while_allowed(size_t bytes) {
    if (allocations_left-- <= 0) return nullptr;
    ++outstanding;
    return std::malloc(bytes);
}
void release(void* block) {
    if (block) --outstanding;
    std::free(block);
}

// Runs f with the allocator granting only the first `allowed` blocks, and
// checks that they all came back.
template <class F>
auto with_allocations(int allowed, F f) {
    allocations_left = allowed;
    outstanding = 0;
    const ToolAllocator previous = set_tool_allocator({allocate_while_allowed, release});
    const auto result = f();
    set_tool_allocator(previous);
    EXPECT_EQ(outstanding, 0) << "blocks not released";
    return result;
}

TEST(OutOfMemory, ReadersAndWritersFailWithTheirStatus) {
    start_display(kVga16);
    MemoryPort port(21, 3);
    port.fill([](int x, int y) { return (x + y) % 16; });
    const std::string lbm = scratch_path("oom.lbm"), pcx = scratch_path("oom.pcx");
    ASSERT_EQ(iff_write(lbm.c_str(), 0, 0), 0);
    ASSERT_EQ(pcx_write(pcx.c_str()), 0);

    // The readers' file buffers, then their row images.
    for (int allowed : {0, 1}) {
        EXPECT_EQ(with_allocations(allowed, [&] { return iff_read(lbm.c_str(), 0, nullptr); }), 1) << allowed;
        EXPECT_NE(with_allocations(allowed, [&] { return pcx_read(pcx.c_str(), 0, nullptr); }), 0) << allowed;
    }
    EXPECT_EQ(with_allocations(0, [&] {
                  std::FILE* f = std::tmpfile();
                  const uint8_t status = WriteBitmapToCUT(21, 3, port.bitmap(), f);
                  std::fclose(f);
                  return status;
              }),
              1);

    // With memory again all is well.
    EXPECT_EQ(iff_read(lbm.c_str(), 0, nullptr), 0);
    EXPECT_EQ(pcx_read(pcx.c_str(), 0, nullptr), 0);

    // The writers' row buffers, then their second buffers.
    for (int allowed : {0, 1}) {
        EXPECT_EQ(with_allocations(allowed, [&] { return iff_write(lbm.c_str(), 0, 0); }), 1) << allowed;
        EXPECT_EQ(with_allocations(allowed, [&] { return pcx_write(pcx.c_str()); }), 1) << allowed;
    }
}

}  // namespace
