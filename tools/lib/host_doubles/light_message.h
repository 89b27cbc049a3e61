#pragma once

#include "host/message.h"

// The light block a light-position message points to: four words.
constexpr size_t kLightBlockBytes = 16;

// A light-position message as a host sends it: its data is the address of a block of four
// words, the last three the light's x, y and z. It points into itself, so it is not copied.
class LightMessage {
public:
    LightMessage(float x, float y, float z)
        : block_{0.0f, x, y, z},
          message_{0, MSG_LIGHT_POSITION, 0, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block_))} {}
    LightMessage(const LightMessage&) = delete;
    LightMessage& operator=(const LightMessage&) = delete;

    Message* get() { return &message_; }

private:
    float block_[4];
    static_assert(sizeof block_ == kLightBlockBytes, "the block the message points to");
    Message message_;
};
