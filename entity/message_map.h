#pragma once

#include "platform/platform.h"

// Handlers are called on the object's address plus the entry's thisAdjust.
using MessageHandler = int32_t (*)(void* object, uint32_t* data, int32_t word3, int32_t word0);
using CommandHandler = int32_t (*)(void* object, int32_t a, int32_t b);

// Message maps use onMessage, command maps onCommand; a null handler ends a map's entries.
union HandlerReference {
    MessageHandler onMessage;
    CommandHandler onCommand;
};

struct MessageMapEntry {
    int32_t code;  // message code or command id
    uint32_t reserved0[3];
    HandlerReference handler;
    int32_t thisAdjust;
    uint32_t reserved1[2];
};
static_assert(offsetof(MessageMapEntry, code) == 0, "MessageMapEntry layout");
static_assert(offsetof(MessageMapEntry, handler) == 16, "MessageMapEntry layout");
static_assert(offsetof(MessageMapEntry, thisAdjust) == 20, "MessageMapEntry layout");
static_assert(sizeof(MessageMapEntry) == 32, "MessageMapEntry layout");

struct MessageMap {
    const MessageMap* base;  // null closes the chain; such a map is never searched
    const MessageMapEntry* entries;
};
static_assert(sizeof(MessageMap) == 8, "MessageMap layout");

// Walks the chain from `map`: the first entry with `code` in the first searched map that has
// one, or null. Message and command maps share the walk.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, int32_t code);
const MessageMapEntry* FindCommandEntry(const MessageMap* map, int32_t code);

// The object on which an entry's handler is called.
void* AdjustedObject(void* object, int32_t thisAdjust);
