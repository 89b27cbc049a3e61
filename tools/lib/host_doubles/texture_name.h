#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "flare/flare_resources.h"

// The name the flare loads texture K by, made from the flare's one name format.
inline std::string FlareTextureName(int32_t k) {
    char name[64];
    std::snprintf(name, sizeof name, kFlareTextureNameFormat, k);
    return name;
}

// The number K of a flare texture name, for K from 0 to 9; -1 for any other name.
inline int32_t FlareTextureIndex(const char* fileName) {
    constexpr int32_t kLargestIndex = 9;
    for (int32_t k = 0; fileName != nullptr && k <= kLargestIndex; ++k) {
        if (FlareTextureName(k) == fileName) return k;
    }
    return -1;
}
