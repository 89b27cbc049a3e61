/*
 * Wraps malloc and free with a countdown that makes allocations fail on demand and a count of the
 * blocks still held.
 */
#include <stdlib.h>

#include "platform/heap.h"
#include "platform/native/heap_control.h"

namespace platform {
namespace {

int32_t allocationsBeforeFailure = -1;
int32_t liveAllocations = 0;

}  // namespace

void* HeapAllocate(size_t size) {
    // Zero stays zero, so every later request fails until FailAllocationsAfter sets a new count;
    // -1 passes both tests untouched.
    if (allocationsBeforeFailure == 0) {
        return nullptr;
    }
    if (allocationsBeforeFailure > 0) {
        --allocationsBeforeFailure;
    }
    void* memory = malloc(size);
    if (memory != nullptr) {
        ++liveAllocations;
    }
    return memory;
}

void HeapRelease(void* memory) {
    if (memory != nullptr) {
        --liveAllocations;
        free(memory);
    }
}

void FailAllocationsAfter(int32_t count) { allocationsBeforeFailure = count; }

int32_t LiveAllocations() { return liveAllocations; }

}  // namespace platform
