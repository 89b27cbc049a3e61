#pragma once

#include "host/camera.h"
#include "host/renderer.h"
#include "platform/platform.h"

// What the host contract fixes for the flare, in one place for the module and for every host
// program around it.

// The four textures the flare loads through the renderer, by the format's number 0 to 3.
constexpr int32_t kFlareTextureCount = 4;
constexpr const char* kFlareTextureNameFormat = "lensflare%d.tf";

// The five render states the drawing pass reads, sets and puts back, in that order: additive
// blending without depth writes or fog. `direct3dDefault` is what a state is put back to when
// the renderer cannot read it.
struct FlareRenderState {
    int32_t state;
    uint32_t value;
    uint32_t direct3dDefault;
};
constexpr int32_t kFlareStateCount = 5;
constexpr FlareRenderState kFlareRenderStates[kFlareStateCount] = {
    {RS_ALPHABLENDENABLE, 1, 0},            // blending on
    {RS_SRCBLEND, BLEND_ONE, BLEND_ONE},    // the element's colour in full
    {RS_DESTBLEND, BLEND_ONE, BLEND_ZERO},  // plus what is on the screen in full
    {RS_ZWRITEENABLE, 0, 1},                // no depth writes
    {RS_FOGENABLE, 0, 0},                   // no fog
};

// The camera the host programs and tests start from: at the origin, looking along +z with no
// rotation, a 640 by 480 viewport and projection scale 1.
constexpr int32_t kDefaultViewportWidth = 640;
constexpr int32_t kDefaultViewportHeight = 480;
constexpr float kDefaultProjectionScale = 1.0f;

inline Camera DefaultCamera() {
    Camera camera = {};
    camera.viewportRight = kDefaultViewportWidth;
    camera.viewportBottom = kDefaultViewportHeight;
    camera.projectionScale = kDefaultProjectionScale;
    return camera;
}
