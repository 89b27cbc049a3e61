#pragma once

#include <cstdint>
#include <cstring>

#include "host/entity_layout.h"

// The entity called and read as the host does: by the table positions and byte offsets of
// host/entity_layout.h, with the thiscall convention.
namespace slot = entity_slot;
namespace field = entity_field;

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
