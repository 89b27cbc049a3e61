#pragma once

#include "platform/platform.h"

// The module's heap: entities are allocated here and returned here by their destructor.
namespace platform {

// Null when the heap refuses.
void* HeapAllocate(size_t size);
void HeapRelease(void* memory);

}  // namespace platform
