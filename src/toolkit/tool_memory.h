// Heap blocks of the toolkit's own records (window nodes, ports, local
// bitmaps, panels, text lines). Running out of memory is an everyday path of
// this program, so the allocator can be replaced: tests make it fail on cue
// and check that every block comes back.
#pragma once
#include <cstddef>

struct ToolAllocator {
    void* (*allocate)(size_t bytes);  // null when out of memory
    void (*release)(void* block);
};

// Uninitialised block, or null.
void* tool_malloc(size_t bytes);
// Zero-filled block of count * size bytes, or null (also on overflow).
void* tool_calloc(size_t count, size_t size);
// Releases a block of either kind; null is accepted.
void tool_free(void* block);

// Installs an allocator (null members: the standard ones) and returns the
// previous one.
ToolAllocator set_tool_allocator(ToolAllocator allocator);
