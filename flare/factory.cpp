#include "flare/factory.h"

#include "flare/lens_flare.h"
#include "platform/heap.h"

// The module's only export. The argument is not read; every call makes a new entity, or
// returns null when the heap refuses.
Entity* CreateEntity(char*) {
    void* memory = platform::HeapAllocate(sizeof(LensFlare));
    if (memory == nullptr) {
        return nullptr;
    }
    return new (memory) LensFlare();
}
