#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/entity_layout.h"
#include "tools/lib/windows/call_watch.h"
#include "tools/lib/windows/checked_call.h"

// The entity called and read as the host does: by the table positions and byte offsets of
// host/entity_layout.h, with the thiscall convention.
namespace slot = entity_slot;
namespace field = entity_field;

// One argument as the 32-bit word the host pushes.
template <typename Argument>
uint32_t Word(Argument argument) {
    static_assert(sizeof(Argument) == sizeof(uint32_t), "every argument of the entity's operations is a word");
    uint32_t word;
    std::memcpy(&word, &argument, sizeof word);
    return word;
}

// The operations' names, by position, for a watchdog's words.
constexpr const char* kSlotNames[] = {"destructor",   "Init",          "operation 2",   "SetTimeStep", "Render",
                                      "OnCommand",    "OnMessage",     "operation 7",   "operation 8", "operation 9",
                                      "operation 10", "GetMessageMap", "GetCommandMap", "SetParam",    "SetParams"};
static_assert(sizeof kSlotNames / sizeof kSlotNames[0] == slot::kSetParams + 1, "a name for every position");

// The call by table position, with the convention's promises to the caller checked.
template <typename Result, typename... Arguments>
Result CallSlot(void* object, int position, Arguments... arguments) {
    const CallInProgress call(kSlotNames[position]);
    const void* const* table = *static_cast<const void* const**>(object);
    const uint32_t words[] = {Word(arguments)..., 0};
    const uint32_t result = CheckedThiscall(table[position], object, words, sizeof...(arguments));
    if constexpr (!std::is_void_v<Result>) {
        Result value;
        static_assert(sizeof value == sizeof result, "every operation answers a word");
        std::memcpy(&value, &result, sizeof value);
        return value;
    }
}

template <typename Field>
Field ReadField(const void* object, int offset) {
    Field value;
    std::memcpy(&value, static_cast<const char*>(object) + offset, sizeof value);
    return value;
}

// Destroys an entity as the host does: position 0 with the flag that frees its memory.
inline void DestroyEntity(void* entity) { CallSlot<void*>(entity, slot::kDestructor, 1u); }
