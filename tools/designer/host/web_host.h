#pragma once

#include "host/camera.h"
#include "host/host.h"
#include "host/renderer.h"

// The host and renderer of the web build: every operation the module calls is a function of
// the page's JavaScript. Floats cross as their bits, so that every NaN and -0 arrives as it was.
class WebRenderer final : public Renderer {
public:
    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;
    float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                  float* scratchPoint, int32_t zero, const int32_t* ids) override;
};

class WebHost final : public Host {
public:
    WebHost(WebRenderer* renderer, Camera* camera) : renderer_(renderer), camera_(camera) {}

    int32_t LookupId(const char* name, const char* kind) override;
    int32_t FindEntity(const char* name, int32_t zero) override;
    int32_t SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) override;
    void* GetSubsystem(int32_t which) override;
    Renderer* GetRenderer(void* subsystem) override;
    Camera* GetCamera(int32_t which) override;

private:
    WebRenderer* renderer_;
    Camera* camera_;
};
