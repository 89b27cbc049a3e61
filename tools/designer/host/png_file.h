#pragma once

#include <stddef.h>
#include <stdint.h>

// A grey picture as the PNG file the native tools write for it, byte for byte: the same
// encoder, with the same settings, over the same 8-bit RGB texels. The bytes stay in the
// module's heap until the next call; null when the heap has no room.
const uint8_t* EncodeGreyPng(const uint8_t* grey, int width, int height, size_t& length);
