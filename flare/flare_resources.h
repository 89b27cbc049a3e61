#pragma once

#include "dll_contract.h"
#include "host/renderer.h"
#include "platform/platform.h"

// What the flare asks of the renderer, in one place for the module and every host program.

// The four textures it loads, by the format's number 0 to 3.
constexpr int32_t kFlareTextureCount = LENSFLARE_FLARE_TEXTURE_COUNT;
constexpr const char* kFlareTextureNameFormat = LENSFLARE_TEXTURE_NAME_FORMAT;

// The five render states the drawing pass reads, sets and puts back, in that order: additive
// blending without depth writes or fog.
struct FlareRenderState {
    RenderState state;
    uint32_t value;
};
constexpr int32_t kFlareStateCount = 5;
constexpr FlareRenderState kFlareRenderStates[kFlareStateCount] = {
    {RS_ALPHABLENDENABLE, 1},   // blending on
    {RS_SRCBLEND, BLEND_ONE},   // the element's colour in full
    {RS_DESTBLEND, BLEND_ONE},  // plus what is on the screen in full
    {RS_ZWRITEENABLE, 0},       // no depth writes
    {RS_FOGENABLE, 0},          // no fog
};
