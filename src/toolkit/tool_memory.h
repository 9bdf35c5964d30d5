// Heap blocks of the toolkit's own records (window nodes, ports, local
// bitmaps, panels, text lines). Running out of memory is an everyday path of
// this program, so the allocator can be replaced: tests make it fail on cue.
#pragma once
#include <cstddef>

using ToolAllocator = void* (*)(size_t bytes);

// Uninitialised block, or null.
void* tool_malloc(size_t bytes);
// Zero-filled block of count * size bytes, or null (also on overflow).
void* tool_calloc(size_t count, size_t size);
// Releases a block of either kind; null is accepted.
void tool_free(void* block);

// Installs an allocator (null: the standard one) and returns the previous one.
// Blocks it hands out are released with std::free.
ToolAllocator set_tool_allocator(ToolAllocator allocator);
