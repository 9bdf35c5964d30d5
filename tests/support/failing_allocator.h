// A toolkit allocator for tests: counts the blocks handed out and still held,
// and fails the allocation with a chosen number, or every one of a chosen size.
#pragma once
#include <cstdlib>
#include <set>

#include "toolkit/tool_memory.h"

class FailingAllocator {
public:
    // fail_at: number (from 0) of the allocation that fails; -1 none.
    // fail_size: every allocation of this many bytes fails; 0 none.
    explicit FailingAllocator(int fail_at = -1, size_t fail_size = 0) {
        state() = State{};
        state().fail_at = fail_at;
        state().fail_size = fail_size;
        previous_ = set_tool_allocator({allocate, release});
    }
    ~FailingAllocator() { set_tool_allocator(previous_); }
    FailingAllocator(const FailingAllocator&) = delete;
    FailingAllocator& operator=(const FailingAllocator&) = delete;

    int allocations() const { return state().count; }
    size_t live() const { return state().live.size(); }
    bool failed() const { return state().count > state().fail_at && state().fail_at >= 0; }

private:
    struct State {
        int fail_at = -1;
        size_t fail_size = 0;
        int count = 0;
        std::set<void*> live;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void* allocate(size_t bytes) {
        State& s = state();
        if (s.count++ == s.fail_at || (s.fail_size && bytes == s.fail_size)) return nullptr;
        void* block = std::malloc(bytes);
        if (block) s.live.insert(block);
        return block;
    }
    static void release(void* block) {
        state().live.erase(block);
        std::free(block);
    }
    ToolAllocator previous_;
};
