/*
 * Encodes an 8-bit grey picture as a PNG in memory, with stb_image_write working on the module's
 * heap. The macros send its allocating, resizing and moving to that heap and the two helpers, and
 * must come before the include that compiles the encoder. EncodeGreyPng widens grey to RGB and
 * keeps the result in a static pointer, which the next call releases.
 */
#include "tools/designer/host/png_file.h"

#include "platform/heap.h"

namespace {

void* Reallocate(void* memory, size_t oldSize, size_t newSize) {
    void* moved = platform::HeapAllocate(newSize);
    // On failure the old block is left as it was and still belongs to the caller, as with realloc.
    if (moved == nullptr) return nullptr;
    const uint8_t* from = static_cast<const uint8_t*>(memory);
    uint8_t* to = static_cast<uint8_t*>(moved);
    for (size_t i = 0; i < oldSize && i < newSize; ++i) to[i] = from[i];
    platform::HeapRelease(memory);
    return moved;
}

void Move(void* destination, const void* source, size_t count) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    // The direction keeps overlapping ranges intact: moving bytes up by one from the front would
    // smear the first byte over the rest.
    if (to < from) {
        for (size_t i = 0; i < count; ++i) to[i] = from[i];
    } else {
        for (size_t i = count; i > 0; --i) to[i - 1] = from[i - 1];
    }
}

}  // namespace

#define STBIW_MALLOC(size) platform::HeapAllocate(size)
#define STBIW_FREE(memory) platform::HeapRelease(memory)
#define STBIW_REALLOC_SIZED(memory, oldSize, newSize) Reallocate(memory, oldSize, newSize)
#define STBIW_MEMMOVE(destination, source, count) Move(destination, source, count)
#define STBIW_ASSERT(condition) static_cast<void>(0)
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

uint8_t* encoded = nullptr;
uint8_t* rgb = nullptr;

}  // namespace

const uint8_t* EncodeGreyPng(const uint8_t* grey, int width, int height, size_t& length) {
    platform::HeapRelease(encoded);
    platform::HeapRelease(rgb);
    encoded = nullptr;
    length = 0;
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    rgb = static_cast<uint8_t*>(platform::HeapAllocate(texels * 3));
    if (rgb == nullptr) return nullptr;
    // Grey texels 10, 200 become 10, 10, 10, 200, 200, 200.
    for (size_t i = 0; i < texels; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = grey[i];
    int size = 0;
    encoded = stbi_write_png_to_mem(rgb, width * 3, width, height, 3, &size);
    platform::HeapRelease(rgb);
    rgb = nullptr;
    if (encoded == nullptr) return nullptr;
    length = static_cast<size_t>(size);
    return encoded;
}
