#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/renderer.h"
#include "tools/lib/preview_world/image.h"
#include "tools/lib/preview_world/texture.h"

// Render states the host's own drawing uses beyond the flare's five, by their Direct3D numbers.
enum HostRenderState : int32_t {
    RS_ZENABLE = 7,
    RS_FOGCOLOR = 34,
};

enum HostBlend : uint32_t {
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
};

// A renderer a whole preview frame can be drawn on: the host's renderer as the module sees it,
// plus what the host does around it (frames, flare textures, pictures, the scene's ray test).
class SceneRenderer : public Renderer {
public:
    using RayTestFunction = std::function<float(const float* from, const float* to)>;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Texture names: "lensflareK.tf" gets texture K; anything else is refused.
    virtual void SetFlareTextures(const std::vector<Texture>& flareTextures) = 0;
    // A frame starts cleared to a colour, with the depth buffer cleared.
    virtual void BeginFrame(uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual void EndFrame() = 0;
    // The last frame drawn.
    virtual const Image& Picture() = 0;

    void SetRayTest(RayTestFunction rayTest) { rayTest_ = std::move(rayTest); }
    float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                  float* scratchPoint, int32_t zero, const int32_t* ids) override;

    // The handle the host uses for untextured triangles.
    static constexpr int32_t kNoTexture = -1;

protected:
    ~SceneRenderer() = default;

private:
    RayTestFunction rayTest_;
};
