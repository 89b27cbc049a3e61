#pragma once

#include <array>
#include <string>

#include "tools/lib/preview_world/passing_renderer.h"

// Faults a renderer can have, for showing that the pictures' comparisons catch them.
enum class RendererFault {
    kNone,
    kNotAdditive,          // blending stays off while the flare draws
    kStateNotRestored,     // the flare's restore of the source blend factor is lost
    kRestoresDropped,      // every restore of the flare's states is lost
    kRedBlueSwapped,       // vertex colours read as ABGR
    kFlareMovedTwoPixels,  // textured triangles drawn two pixels to the right
    kWoundBackwards,       // textured triangles wound the other way, as a DLL that swapped corners
};

// Each fault by the name command lines give it, no fault first.
struct RendererFaultName {
    const char* name;
    RendererFault fault;
};
inline constexpr std::array<RendererFaultName, 7> kRendererFaultNames = {{
    {"none", RendererFault::kNone},
    {"not-additive", RendererFault::kNotAdditive},
    {"state-not-restored", RendererFault::kStateNotRestored},
    {"restores-dropped", RendererFault::kRestoresDropped},
    {"red-blue-swapped", RendererFault::kRedBlueSwapped},
    {"moved-two-pixels", RendererFault::kFlareMovedTwoPixels},
    {"wound-backwards", RendererFault::kWoundBackwards},
}};

// False for a name that is none of those.
bool ParseRendererFault(const std::string& name, RendererFault& fault);

// The faults' names but none's, as a sentence lists them: "a, b or c".
std::string RendererFaultList();

// Passes everything on to another renderer, with one fault.
class FaultyRenderer final : public PassingRenderer {
public:
    FaultyRenderer(SceneRenderer& target, RendererFault fault) : PassingRenderer(target), fault_(fault) {}

    void BeginFrame(uint8_t r, uint8_t g, uint8_t b) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;

private:
    RendererFault fault_;
    // Sets since the flare's pass began by reading the blending switch, or -1 outside it.
    int passSets_ = -1;
};
