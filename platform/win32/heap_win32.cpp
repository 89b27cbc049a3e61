/*
 * Serves allocations from the process heap, uncleared since the flags are 0; releasing null does
 * nothing.
 */
#include "platform/heap.h"
#include "platform/win32/system_imports.h"

namespace platform {

void* HeapAllocate(size_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }

void HeapRelease(void* memory) {
    if (memory != nullptr) {
        HeapFree(GetProcessHeap(), 0, memory);
    }
}

}  // namespace platform
