/*
 * Finds handler entries by code, walking from the given map along its base links; a member pointer
 * tells the shared walk which handler ends a list.
 */
#include "entity/message_map.h"

namespace {

template <typename Handler>
const MessageMapEntry* FindEntry(const MessageMap* map, int32_t code, Handler HandlerReference::*kind) {
    // With A based on B and B on a closing C, only A and B are searched.
    for (; map != nullptr && map->base != nullptr; map = map->base) {
        if (map->entries == nullptr) {
            continue;
        }
        for (const MessageMapEntry* entry = map->entries; entry->handler.*kind != nullptr; ++entry) {
            if (entry->code == code) {
                return entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

const MessageMapEntry* FindMessageEntry(const MessageMap* map, int32_t code) {
    return FindEntry(map, code, &HandlerReference::onMessage);
}

const MessageMapEntry* FindCommandEntry(const MessageMap* map, int32_t code) {
    return FindEntry(map, code, &HandlerReference::onCommand);
}

void* AdjustedObject(void* object, int32_t thisAdjust) {
    // Unsigned addition wraps, so an adjustment of -4 lowers the address by 4.
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(object) + static_cast<uintptr_t>(thisAdjust));
}
