/*
 * Loads an entity DLL, keeps the factory function it exports, and calls the entities that factory
 * makes through their numbered slots. LoadModule must have returned true before Create, which
 * calls through `factory` without testing it; the pointer Create returns is then what the other
 * calls take.
 */
#include "entity_calls.h"
#include "entity_slots.h"
#include "windows_api.h"

namespace entity_calls {
namespace {

using Factory = void*(__cdecl*)(char*);
Factory factory = nullptr;

}  // namespace

bool LoadModule(const char* dllPath) {
    void* module = LoadLibraryA(dllPath);
    if (module == nullptr) {
        return false;
    }
    // A DLL that loads but does not export the factory also counts as a failure.
    factory = reinterpret_cast<Factory>(GetProcAddress(module, kFactoryName));
    return factory != nullptr;
}

void* Create() { return factory(nullptr); }
int32_t Init(void* entity, Host* host) { return CallSlot<int32_t>(entity, slot::kInit, host); }
int32_t SetTimeStep(void* entity, uint32_t milliseconds) {
    return CallSlot<int32_t>(entity, slot::kSetTimeStep, milliseconds);
}
int32_t Render(void* entity) { return CallSlot<int32_t>(entity, slot::kRender, 0, 0); }
int32_t OnCommand(void* entity, int32_t id, int32_t a, int32_t b) {
    return CallSlot<int32_t>(entity, slot::kOnCommand, id, a, b);
}
int32_t OnMessage(void* entity, Message* message) { return CallSlot<int32_t>(entity, slot::kOnMessage, message); }
int32_t SetParam(void* entity, int32_t index, float value) {
    return CallSlot<int32_t>(entity, slot::kSetParam, index, value);
}
// The reference to an array of six lets the compiler refuse any other length.
int32_t SetParams(void* entity, const uint32_t (&v)[6]) {
    return CallSlot<int32_t>(entity, slot::kSetParams, v[0], v[1], v[2], v[3], v[4], v[5]);
}
void Destroy(void* entity) { CallSlot<void*>(entity, slot::kDestructor, 1u); }

}  // namespace entity_calls
