#include "entity_calls.h"
#include "windows_api.h"

namespace entity_calls {
namespace {

using Factory = void*(__cdecl*)(char*);
Factory factory = nullptr;

// Positions of the entity's operations in its table.
constexpr int kDestructor = 0;
constexpr int kInit = 1;
constexpr int kSetTimeStep = 3;
constexpr int kRender = 4;
constexpr int kOnCommand = 5;
constexpr int kOnMessage = 6;
constexpr int kSetParam = 13;
constexpr int kSetParams = 14;

template <typename Result, typename... Arguments>
Result CallSlot(void* object, int position, Arguments... arguments) {
    using Operation = Result(__thiscall*)(void*, Arguments...);
    Operation* table = *static_cast<Operation**>(object);
    return table[position](object, arguments...);
}

}  // namespace

bool LoadModule(const char* dllPath) {
    void* module = LoadLibraryA(dllPath);
    if (module == nullptr) {
        return false;
    }
    factory = reinterpret_cast<Factory>(GetProcAddress(module, "?CreateEntity@@YAPAVEntity@@PAD@Z"));
    return factory != nullptr;
}

void* Create() { return factory(nullptr); }
int32_t Init(void* entity, Host* host) { return CallSlot<int32_t>(entity, kInit, host); }
int32_t SetTimeStep(void* entity, uint32_t milliseconds) {
    return CallSlot<int32_t>(entity, kSetTimeStep, milliseconds);
}
int32_t Render(void* entity) { return CallSlot<int32_t>(entity, kRender, 0, 0); }
int32_t OnCommand(void* entity, int32_t id, int32_t a, int32_t b) {
    return CallSlot<int32_t>(entity, kOnCommand, id, a, b);
}
int32_t OnMessage(void* entity, Message* message) { return CallSlot<int32_t>(entity, kOnMessage, message); }
int32_t SetParam(void* entity, int32_t index, float value) {
    return CallSlot<int32_t>(entity, kSetParam, index, value);
}
int32_t SetParams(void* entity, const uint32_t (&v)[6]) {
    return CallSlot<int32_t>(entity, kSetParams, v[0], v[1], v[2], v[3], v[4], v[5]);
}
void Destroy(void* entity) { CallSlot<void*>(entity, kDestructor, 1u); }

}  // namespace entity_calls
