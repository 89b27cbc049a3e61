/*
 * Checks that destroying an entity gives its memory back. It compares the busy bytes of the
 * process heap before and after many full entity lives, after a warm-up that lets one-time
 * allocations happen outside the measurement.
 */
#include <windows.h>

#include "tests/wine/checks.h"
#include "tests/wine/console.h"
#include "tests/wine/scripted_host.h"
#include "tools/lib/windows/entity_slots.h"

namespace {

// Bytes held in blocks of the process heap, the heap the module allocates from.
unsigned long BusyHeapBytes() {
    // A zeroed entry makes HeapWalk start at the first block of the heap.
    PROCESS_HEAP_ENTRY entry = {};
    unsigned long busy = 0;
    HANDLE heap = GetProcessHeap();
    while (HeapWalk(heap, &entry) != 0) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            busy += entry.cbData;
        }
    }
    return busy;
}

void LiveOneFrame(const EntityModule& module, ScriptedWorld& world) {
    void* entity = module.Create(nullptr);
    CallSlot<int32_t>(entity, slot::kInit, &world.host);
    CallSlot<int32_t>(entity, slot::kRender, 0, 0);
    DestroyEntity(entity);
    // Without this the log would fill up over the cycles and Record would end the process.
    world.log.count = 0;
}

}  // namespace

void CheckLifetime(const EntityModule& module) {
    static ScriptedWorld world;
    world.Reset();

    void* entity = module.Create(nullptr);
    // The flag 1 asks the destructor to free the memory as well. The returned pointer is compared
    // as a number only, and the entity must not be used or destroyed again.
    CheckEqual(reinterpret_cast<uintptr_t>(CallSlot<void*>(entity, slot::kDestructor, 1u)),
               reinterpret_cast<uintptr_t>(entity), "the deleting destructor answers the object");

    constexpr int kWarmUp = 100;
    constexpr int kCycles = 100000;
    for (int i = 0; i < kWarmUp; ++i) {
        LiveOneFrame(module, world);
    }
    const unsigned long before = BusyHeapBytes();
    for (int i = 0; i < kCycles; ++i) {
        LiveOneFrame(module, world);
    }
    const unsigned long after = BusyHeapBytes();
    Print("heap bytes in use before and after %d create, Init, Render, destroy cycles: %lu, %lu", kCycles, before,
          after);
    // A walk that failed at once would give 0 both times and let the next check pass without
    // having measured anything.
    Check(before > 0, "the heap walk sees the heap");
    Check(after <= before, "destruction returns every entity's memory");
}
