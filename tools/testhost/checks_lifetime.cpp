/*
 * Checks that destroying an entity gives its memory back. It looks at what the deleting destructor
 * answers, then repeats a create, Init, Render, destroy cycle and compares the bytes held in the
 * process heap before and after. The host, renderer, camera and log are static and shared by all
 * cycles.
 */
#include "checks.h"
#include "console.h"
#include "entity_slots.h"
#include "scripted_host.h"
#include "windows_api.h"

namespace {

// The process heap's entry record, as HeapWalk fills it.
struct HeapEntry {
    void* data;
    unsigned long size;
    uint8_t overhead;
    uint8_t regionIndex;
    uint16_t flags;
    unsigned long reserved[4];
};
static_assert(sizeof(HeapEntry) == 28, "PROCESS_HEAP_ENTRY layout");
constexpr uint16_t kHeapEntryBusy = 0x0004;

// Bytes held in blocks of the process heap, the heap the module allocates from.
unsigned long BusyHeapBytes() {
    HeapEntry entry;
    // HeapWalk begins at the first block when data is null, then goes on from the entry it filled
    // last, so the entry must stay untouched between calls.
    __builtin_memset(&entry, 0, sizeof entry);
    unsigned long busy = 0;
    void* heap = GetProcessHeap();
    while (HeapWalk(heap, &entry) != 0) {
        if ((entry.flags & kHeapEntryBusy) != 0) {
            busy += entry.size;
        }
    }
    return busy;
}

void LiveOneFrame(const LoadedModule& module, ScriptedHost& host, CallLog& log) {
    void* entity = module.createEntity(nullptr);
    CallSlot<int32_t>(entity, slot::kInit, &host);
    CallSlot<int32_t>(entity, slot::kRender, 0, 0);
    DestroyEntity(entity);
    // Empties the log, so that recorded calls do not pile up over the cycles.
    log.count = 0;
}

}  // namespace

void CheckLifetime(const LoadedModule& module) {
    static ScriptedHost host;
    static ScriptedRenderer renderer;
    static Camera camera;
    static CallLog log;
    MakeScriptedHost(host, renderer, camera, log);

    void* entity = module.createEntity(nullptr);
    CheckEqual(reinterpret_cast<uintptr_t>(CallSlot<void*>(entity, slot::kDestructor, 1u)),
               reinterpret_cast<uintptr_t>(entity), "the deleting destructor answers the object");

    constexpr int kWarmUp = 100;
    constexpr int kCycles = 100000;
    // One-time allocations happen here, ahead of the first measurement, and so do not count as a
    // leak.
    for (int i = 0; i < kWarmUp; ++i) {
        LiveOneFrame(module, host, log);
    }
    const unsigned long before = BusyHeapBytes();
    for (int i = 0; i < kCycles; ++i) {
        LiveOneFrame(module, host, log);
    }
    const unsigned long after = BusyHeapBytes();
    Print("heap bytes in use before and after %d create, Init, Render, destroy cycles: %lu, %lu", kCycles, before,
          after);
    Check(before > 0, "the heap walk sees the heap");
    // A leak of 16 bytes a cycle would add 1,600,000 bytes; fewer bytes than before is no failure.
    Check(after <= before, "destruction returns every entity's memory");
}
