#pragma once

#include "host/renderer.h"
#include "platform/platform.h"

constexpr int32_t kLensFlareKind = 17;
constexpr int32_t kTextureCount = 4;
constexpr int32_t kFlareElementCount = 17;

constexpr float kIntensity = 0.5f;
constexpr float kFadeRatePerSecond = 3.0f;
constexpr float kFullFade = 1.0f;
constexpr float kNoFade = 0.0f;
constexpr float kMillisecondsToSeconds = 0.001f;
constexpr float kRayLength = 1000.0f;
constexpr float kClearViewThreshold = 1.0f;

constexpr const char* kTextureNameFormat = "lensflare%d.tf";
constexpr const char* kMeteoName = "meteo";
constexpr const char* kModelName = "model";
constexpr int32_t kRendererSubsystem = 2;
constexpr int32_t kMainCamera = 0;
constexpr const char* kSunVisibleFormat = "l";
constexpr int32_t kNoEntity = -1;
constexpr int32_t kIdListEnd = -1;
constexpr uint32_t kEnableFlagMask = 0xffu;  // the enable switch is its data's low byte

// Sprites are drawn at a fixed depth, and their specular colour is opaque black.
constexpr float kSpriteDepth = 0.5f;
constexpr float kSpriteRhw = 0.5f;
constexpr uint32_t kSpriteSpecular = 0xff000000u;

// Additive blending without depth writes or fog, in the order the states are saved, set and
// restored. A saved value starts as Direct3D's default, so a renderer whose GetRenderState
// writes nothing gets its default back rather than 0, which is no valid blend factor.
struct RenderStateSetting {
    int32_t state;
    uint32_t value;
    uint32_t direct3dDefault;
};
constexpr int32_t kFlareStateCount = 5;
constexpr RenderStateSetting kFlareStates[kFlareStateCount] = {
    {RS_ALPHABLENDENABLE, 1, 0},            // blending on
    {RS_SRCBLEND, BLEND_ONE, BLEND_ONE},    // the element's colour in full
    {RS_DESTBLEND, BLEND_ONE, BLEND_ZERO},  // plus what is on the screen in full
    {RS_ZWRITEENABLE, 0, 1},                // no depth writes
    {RS_FOGENABLE, 0, 0},                   // no fog
};
