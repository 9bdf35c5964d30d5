/*
 * Checks bitmaps held in memory, which report the screen's format but store one byte for each
 * pixel, and the ports that draw into them. A FailingAllocator counts the blocks taken while it
 * exists and can refuse one of them. A live count of zero after freeing, or after a failed call,
 * shows that nothing was left behind.
 */
#include "toolkit/local_bits.h"

#include "support/failing_allocator.h"
#include "support/screen_session.h"
#include "toolkit/tool_memory.h"

namespace {

using LocalBits = support::ScreenSession;

TEST_F(LocalBits, RecordReportsTheScreenFormatOverBytePerPixelRows) {
    FailingAllocator memory;
    _bitmap* b = get_localbits(13, 4);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->devClass, thebitmap->devClass);
    EXPECT_EQ(b->devTech, 0);
    EXPECT_EQ(b->devMode, 0);
    EXPECT_EQ(b->pixBits, 1);  // VGA 16 colours: 4 planes of 1 bit
    EXPECT_EQ(b->pixPlanes, 4);
    // A plane's row of 13 pixels at one bit each rounds up to 2 bytes. The rows really stored are
    // longer, 13 bytes each.
    EXPECT_EQ(b->pixBytes, 2);
    EXPECT_EQ(b->pixWidth, 13);
    EXPECT_EQ(b->pixHeight, 4);
    EXPECT_EQ(b->pixResX, thebitmap->pixResX);
    EXPECT_EQ(b->pixResY, thebitmap->pixResY);
    ASSERT_NE(b->rowTable[0], nullptr);
    for (int y = 0; y < 4; ++y) {
        ASSERT_NE(b->rowTable[0][y], nullptr);
        b->rowTable[0][y][12] = 15;  // every row holds a whole row of pixels
    }
    for (int plane = 1; plane < kMaxPlanes; ++plane) EXPECT_EQ(b->rowTable[plane], nullptr);
    EXPECT_EQ(memory.live(), 6u);  // record, row table, 4 rows
    free_localbits(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(memory.live(), 0u);
}

TEST_F(LocalBits, EveryFailedAllocationLeavesNothingAllocated) {
    const int rows = 5;
    // One record, one row table and a block for each row: 7 in all, so the loop refuses blocks 0
    // to 6 in turn.
    const int allocations = 2 + rows;
    for (int fail_at = 0; fail_at < allocations; ++fail_at) {
        SCOPED_TRACE(fail_at);
        FailingAllocator memory(fail_at);
        EXPECT_EQ(get_localbits(13, rows), nullptr);
        EXPECT_TRUE(memory.failed());
        EXPECT_EQ(memory.live(), 0u);
    }
    // With exactly seven blocks allowed the call succeeds, which proves that the loop missed no
    // allocation.
    FailingAllocator memory(allocations);
    _bitmap* b = get_localbits(13, rows);
    EXPECT_NE(b, nullptr);
    free_localbits(&b);
    EXPECT_EQ(memory.live(), 0u);
}

TEST_F(LocalBits, FreeingAcceptsNullsAndPartlyBuiltBitmaps) {
    free_localbits(nullptr);
    _bitmap* none = nullptr;
    free_localbits(&none);
    EXPECT_EQ(none, nullptr);

    FailingAllocator memory;
    auto* b = static_cast<_bitmap*>(tool_calloc(1, sizeof(_bitmap)));
    // The height tells free_localbits how many row pointers to look at. Rows 2 and 3 are still
    // null from tool_calloc, as after a failure half way.
    b->pixHeight = 4;
    b->rowTable[0] = static_cast<uint8_t**>(tool_calloc(4, sizeof(uint8_t*)));
    b->rowTable[0][0] = static_cast<uint8_t*>(tool_malloc(8));
    b->rowTable[0][1] = static_cast<uint8_t*>(tool_malloc(8));
    free_localbits(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(memory.live(), 0u);
}

TEST_F(LocalBits, PortBitmapIsSizedErasedAndLeavesThePreviousPortCurrent) {
    FailingAllocator memory;
    _metaPort* port = activate_new_port();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(CurrentPort(), port);
    MovePortTo(30, 5);  // placed elsewhere before, as a window's port is
    SetPort(theport);
    // Set before the bitmap is made, because erasing fills it with the port's background colour.
    port->bkColor = 9;
    ASSERT_EQ(init_port_bitmap(port, 20, 10), 0);
    EXPECT_EQ(CurrentPort(), theport);
    ASSERT_NE(port->portBMap, thebitmap);
    EXPECT_EQ(port->portBMap->pixWidth, 20);
    EXPECT_EQ(port->portBMap->pixHeight, 10);
    EXPECT_EQ(port->portRect.Xmax, 19);
    EXPECT_EQ(port->portRect.Ymax, 9);
    EXPECT_EQ(port->txFont, thefont);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(port->portBMap->rowTable[0][y][x], 9) << x << "," << y;
    // The bitmap goes first, since its pointer is stored inside the port that free_port releases.
    free_localbits(&port->portBMap);
    free_port(port);
    EXPECT_EQ(memory.live(), 0u);
}

TEST_F(LocalBits, PortBitmapFailuresKeepThePortAsItWas) {
    EXPECT_EQ(init_port_bitmap(nullptr, 4, 4), 1);
    _metaPort* port = activate_new_port();
    SetPort(theport);
    {
        // Lets the record through and refuses the next block, so the record has to be given back.
        // The port was made earlier and is not in this count.
        FailingAllocator memory(1);  // the row table
        EXPECT_EQ(init_port_bitmap(port, 4, 4), 1);
        EXPECT_EQ(memory.live(), 0u);
    }
    EXPECT_EQ(port->portBMap, thebitmap);
    free_port(port);
    free_port(nullptr);
}

}  // namespace
