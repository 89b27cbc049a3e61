#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/lib/preview_world/scene_renderer.h"

// A software rasterizer for pre-transformed triangles, as the host's renderer takes them:
// textures modulated by the vertex colour, a depth buffer, vertex fog from the specular
// alpha, and blending by the current render states, saturating at 255.
class SoftwareRenderer final : public SceneRenderer {
public:
    SoftwareRenderer(int width, int height);

    int Width() const override { return frame_.width; }
    int Height() const override { return frame_.height; }
    void SetFlareTextures(const std::vector<Texture>& flareTextures) override { textures_ = flareTextures; }
    void BeginFrame(uint8_t r, uint8_t g, uint8_t b) override { Clear(r, g, b); }
    void EndFrame() override {}
    const Image& Picture() override { return frame_; }

    void Clear(uint8_t r, uint8_t g, uint8_t b);
    // Starts from a picture instead of a cleared frame, with the depth buffer cleared.
    void SetFrame(const Image& picture);
    const Image& Frame() const { return frame_; }
    uint32_t State(int32_t state) const;

    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;

private:
    void Shade(int x, int y, const float colour[4], float z, float fog);

    Image frame_;
    std::vector<float> depth_;
    std::vector<Texture> textures_;
    std::map<int32_t, uint32_t> states_;
};
