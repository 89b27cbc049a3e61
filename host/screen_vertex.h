#pragma once

#include "platform/platform.h"

// A pre-transformed screen-space vertex with diffuse and specular colours and one pair of
// texture coordinates, as the host's renderer takes it.
struct ScreenVertex {
    float x;  // pixels from the viewport's left edge
    float y;  // pixels down from the viewport's top edge
    float z;
    float rhw;
    uint32_t diffuse;   // 0xAARRGGBB
    uint32_t specular;  // 0xAARRGGBB
    float u;
    float v;
};
static_assert(offsetof(ScreenVertex, diffuse) == 16, "ScreenVertex layout");
static_assert(offsetof(ScreenVertex, u) == 24, "ScreenVertex layout");
static_assert(sizeof(ScreenVertex) == 32, "ScreenVertex layout");
