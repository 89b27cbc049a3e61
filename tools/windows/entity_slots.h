#pragma once

#include <cstdint>
#include <cstring>

#include "flare_section.h"

// The entity as the host sees it: an object whose first word is its table of operations,
// called by position with the thiscall convention, and whose state lies at fixed offsets.

namespace slot {

constexpr int kDestructor = 0;
constexpr int kInit = 1;
constexpr int kOperation2 = 2;
constexpr int kSetTimeStep = 3;
constexpr int kRender = 4;
constexpr int kOnCommand = 5;
constexpr int kOnMessage = 6;
constexpr int kOperation7 = 7;
constexpr int kOperation8 = 8;
constexpr int kOperation9 = 9;
constexpr int kOperation10 = 10;
constexpr int kGetMessageMap = 11;
constexpr int kGetCommandMap = 12;
constexpr int kSetParam = 13;
constexpr int kSetParams = 14;

}  // namespace slot

template <typename Result, typename... Arguments>
Result CallSlot(void* object, int position, Arguments... arguments) {
    using Operation = Result(__thiscall*)(void*, Arguments...);
    Operation* table = *static_cast<Operation**>(object);
    return table[position](object, arguments...);
}

template <typename Field>
Field ReadField(const void* object, int offset) {
    Field value;
    std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof value);
    return value;
}

// Destroys an entity as the host does: position 0 with the flag that frees its memory.
inline void DestroyEntity(void* entity) { CallSlot<void*>(entity, slot::kDestructor, 1u); }

// Byte offsets of the entity's state that the Wine test host's checks read.
namespace field {

constexpr int kKind = 12;
constexpr int kMinusOne = 16;
constexpr int kOne = 24;
constexpr int kParams = 320;
constexpr int kEnabled = 344;
constexpr int kMeteoId = 348;
constexpr int kTextures = 352;
constexpr int kLightPosition = 368;
constexpr int kIntensity = 380;
constexpr int kFade = 384;
constexpr int kTimeStep = 388;
constexpr int kAlpha = 400;
constexpr int kSunVisible = 420;
constexpr int kCamera = 424;
constexpr int kElements = 428;
constexpr int kHost = 904;
constexpr int kRenderer = 908;
constexpr int kSize = 912;

}  // namespace field
