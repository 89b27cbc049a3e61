#include "platform/heap.h"

// The module's heap in a WebAssembly memory: blocks taken from the end of the memory, which
// grows by whole pages, and returned to a list from which a later request of no greater size is
// served. A page makes a few entities, so the list stays short.
namespace platform {
namespace {

constexpr size_t kPageSize = 65536;
constexpr size_t kAlignment = 16;

struct Block {
    size_t size;  // bytes after the header
    Block* next;  // in the free list
    uint32_t spare[2];
};
static_assert(sizeof(Block) == kAlignment, "a block's memory stays aligned");

Block* freeBlocks = nullptr;
uintptr_t unused = 0;  // the first byte no block has taken
uintptr_t end = 0;     // the memory's end

constexpr size_t RoundUp(size_t size, size_t step) { return (size + step - 1) / step * step; }

bool Grow(size_t bytes) {
    const size_t pages = RoundUp(bytes, kPageSize) / kPageSize;
    const size_t previous = __builtin_wasm_memory_grow(0, pages);
    if (previous == static_cast<size_t>(-1)) {
        return false;
    }
    if (previous * kPageSize != end) {
        unused = previous * kPageSize;  // the first growth, or memory grown by someone else
    }
    end = (previous + pages) * kPageSize;
    return true;
}

}  // namespace

void* HeapAllocate(size_t size) {
    if (size > kPageSize * 1024) {
        return nullptr;
    }
    const size_t wanted = RoundUp(size, kAlignment);
    for (Block** link = &freeBlocks; *link != nullptr; link = &(*link)->next) {
        Block* block = *link;
        if (block->size >= wanted) {
            *link = block->next;
            return block + 1;
        }
    }
    const size_t taken = sizeof(Block) + wanted;
    if (end - unused < taken && !Grow(taken)) {
        return nullptr;
    }
    Block* block = reinterpret_cast<Block*>(unused);
    unused += taken;
    block->size = wanted;
    return block + 1;
}

void HeapRelease(void* memory) {
    if (memory == nullptr) {
        return;
    }
    Block* block = static_cast<Block*>(memory) - 1;
    block->next = freeBlocks;
    freeBlocks = block;
}

}  // namespace platform
