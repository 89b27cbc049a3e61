/*
 * Forwards renderer calls unchanged to a target, so that a derived class overrides only the calls
 * it alters or watches and then calls the version here to pass them on. The state stays in the
 * target.
 */
#pragma once

#include "tools/lib/preview_world/scene_renderer.h"

// Passes everything on to another renderer; renderers that change or watch a few calls on
// the way derive from it.
class PassingRenderer : public SceneRenderer {
public:
    // Keeps a reference and takes no ownership, so the target must outlive this object.
    explicit PassingRenderer(SceneRenderer& target) : target_(target) {}

    int Width() const override { return target_.Width(); }
    int Height() const override { return target_.Height(); }
    void SetFlareTextures(const std::vector<Texture>& flareTextures) override {
        target_.SetFlareTextures(flareTextures);
    }
    void BeginFrame(uint8_t r, uint8_t g, uint8_t b) override { target_.BeginFrame(r, g, b); }
    void EndFrame() override { target_.EndFrame(); }
    const Image& Picture() override { return target_.Picture(); }

    int32_t LoadTexture(const char* fileName) override { return target_.LoadTexture(fileName); }
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override {
        return target_.DrawTriangle(vertices, texture);
    }
    int32_t SetRenderState(int32_t state, uint32_t value) override { return target_.SetRenderState(state, value); }
    int32_t GetRenderState(int32_t state, uint32_t* value) override { return target_.GetRenderState(state, value); }

protected:
    // Protected, so that this class serves only as a base: code outside cannot destroy an object
    // through a PassingRenderer pointer.
    ~PassingRenderer() = default;

private:
    SceneRenderer& target_;
};
