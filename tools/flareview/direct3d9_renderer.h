#pragma once

#include <d3d9.h>

#include <vector>

#include "tools/flareview/direct3d9_device.h"
#include "tools/lib/preview_world/scene_renderer.h"

// The host's renderer on a Direct3D 9 device: render states go to the device by their numbers,
// triangles are drawn as they come, pre-transformed, and the flare textures are device
// textures sampled bilinearly with clamped addressing.
class Direct3D9Renderer final : public SceneRenderer {
public:
    explicit Direct3D9Renderer(Direct3D9Device& device);
    ~Direct3D9Renderer();
    Direct3D9Renderer(const Direct3D9Renderer&) = delete;
    Direct3D9Renderer& operator=(const Direct3D9Renderer&) = delete;

    int Width() const override { return device_.width(); }
    int Height() const override { return device_.height(); }
    void SetFlareTextures(const std::vector<Texture>& flareTextures) override;
    void BeginFrame(uint8_t r, uint8_t g, uint8_t b) override;
    void EndFrame() override;
    const Image& Picture() override;

    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;

private:
    void ReleaseTextures();

    Direct3D9Device& device_;
    IDirect3DDevice9* d3d_;
    std::vector<IDirect3DTexture9*> textures_;
    Image picture_;
    bool pictureRead_ = false;
};
