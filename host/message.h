#pragma once

#include "platform/platform.h"

enum MessageCode : int32_t {
    MSG_LIGHT_POSITION = 14,  // data: address of four words, the last three the light's x, y, z
    MSG_ENABLE = 1000,        // data: the flag, by its low byte
    MSG_SUN_VISIBLE = 1575,   // sent: the address of the entity's int32 visibility flag
};

// No data address below this can be valid: Windows never maps the lowest 64 KiB of a process.
constexpr uint32_t kLowestMappedAddress = 0x10000u;

// The host's message record.
struct Message {
    int32_t word0;
    int32_t code;
    int32_t word2;
    int32_t word3;
    uint32_t data;  // a value or an address, by code
};
static_assert(offsetof(Message, word0) == 0, "Message layout");
static_assert(offsetof(Message, code) == 4, "Message layout");
static_assert(offsetof(Message, word2) == 8, "Message layout");
static_assert(offsetof(Message, word3) == 12, "Message layout");
static_assert(offsetof(Message, data) == 16, "Message layout");
static_assert(sizeof(Message) == 20, "Message layout");
