#pragma once

#include "host/camera.h"
#include "host/host.h"
#include "host/renderer.h"

// The preview's host: it hands the module its renderer and camera and takes the sun-visible
// message that "meteo" would get.
class PreviewHost : public Host {
public:
    PreviewHost(Renderer& renderer, Camera& camera) : renderer_(renderer), camera_(camera) {}

    int32_t LookupId(const char*, const char*) override { return kModelId; }
    int32_t FindEntity(const char*, int32_t) override { return kMeteoId; }
    int32_t SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) override;
    void* GetSubsystem(int32_t) override { return &renderer_; }
    Renderer* GetRenderer(void*) override { return &renderer_; }
    Camera* GetCamera(int32_t) override { return &camera_; }

    // What the last sun-visible message said.
    bool sunVisible = false;

private:
    static constexpr int32_t kModelId = 1;
    static constexpr int32_t kMeteoId = 5;
    Renderer& renderer_;
    Camera& camera_;
};
