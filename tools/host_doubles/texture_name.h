#pragma once

#include <cstdint>
#include <cstring>

// The digit K of a flare texture name "lensflareK.tf"; -1 for any other name.
inline int32_t FlareTextureIndex(const char* fileName) {
    if (fileName == nullptr || std::strlen(fileName) != 13 || std::strncmp(fileName, "lensflare", 9) != 0 ||
        std::strcmp(fileName + 10, ".tf") != 0 || fileName[9] < '0' || fileName[9] > '9') {
        return -1;
    }
    return fileName[9] - '0';
}
