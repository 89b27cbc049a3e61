#pragma once

#include <cstdint>
#include <cstring>

// A float's exact bit pattern, for comparing values bit for bit.
inline uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
