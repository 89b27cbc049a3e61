#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/renderer.h"
#include "image.h"
#include "texture.h"

// Render states this renderer honours beyond the flare's five.
enum PreviewRenderState : int32_t {
    RS_ZENABLE = 7,
    RS_FOGCOLOR = 34,
};

enum PreviewBlend : uint32_t {
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
};

// A software rasterizer for pre-transformed triangles, as the host's renderer takes them:
// textures modulated by the vertex colour, a depth buffer, vertex fog from the specular
// alpha, and blending by the current render states, saturating at 255.
class SoftwareRenderer : public Renderer {
public:
    using RayTestFunction = std::function<float(const float* from, const float* to)>;

    SoftwareRenderer(int width, int height);

    // Texture names: "lensflareK.tf" gets texture K of `flareTextures` (or of the folder's
    // lensflareK.png when one is given); anything else is refused.
    void SetFlareTextures(std::vector<Texture> flareTextures) { textures_ = std::move(flareTextures); }
    void SetRayTest(RayTestFunction rayTest) { rayTest_ = std::move(rayTest); }

    void Clear(uint8_t r, uint8_t g, uint8_t b);
    // Starts from a picture instead of a cleared frame, with the depth buffer cleared.
    void SetFrame(const Image& picture);
    const Image& Frame() const { return frame_; }
    uint32_t State(int32_t state) const;

    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;
    float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                  float* scratchPoint, int32_t zero, const int32_t* ids) override;

    // The handle the host uses for untextured triangles.
    static constexpr int32_t kNoTexture = -1;

private:
    void Shade(int x, int y, const float colour[4], float z, float fog);

    Image frame_;
    std::vector<float> depth_;
    std::vector<Texture> textures_;
    std::map<int32_t, uint32_t> states_;
    RayTestFunction rayTest_;
};
