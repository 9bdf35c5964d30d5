/*
 * Sends the toolkit's heap requests through one replaceable pair of functions, with tool_calloc
 * built on tool_malloc. Blocks still held when the pair is swapped will be released by the new
 * one, so the two must suit each other.
 */
#include "toolkit/tool_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void* standard_allocate(size_t bytes) { return std::malloc(bytes); }
void standard_release(void* block) { std::free(block); }
ToolAllocator current = {standard_allocate, standard_release};
}  // namespace

void* tool_malloc(size_t bytes) {
    // A zero-byte request still gets a block: null means out of memory here.
    return current.allocate(bytes == 0 ? 1 : bytes);
}

void* tool_calloc(size_t count, size_t size) {
    // Checked by division, because the product itself could wrap to a small size.
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    size_t bytes = count * size;
    void* block = tool_malloc(bytes);
    if (block) std::memset(block, 0, bytes == 0 ? 1 : bytes);
    return block;
}

void tool_free(void* block) {
    if (block) current.release(block);
}

ToolAllocator set_tool_allocator(ToolAllocator allocator) {
    ToolAllocator previous = current;
    current.allocate = allocator.allocate ? allocator.allocate : standard_allocate;
    current.release = allocator.release ? allocator.release : standard_release;
    return previous;
}
