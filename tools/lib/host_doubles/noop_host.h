#pragma once

#include "host/host.h"
#include "host/renderer.h"

// What the doubles' GetSubsystem answers and their GetRenderer expects.
constexpr uintptr_t kSubsystemHandle = 0x5150;

// A renderer that answers every operation and does nothing: textures load as handle 0, states
// read as 0 and rays find a clear view. A double overrides what it needs.
// Defined apart from their callers, so every call stays a real call through the table.
class NoopRenderer : public Renderer {
public:
    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;
    float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                  float* scratchPoint, int32_t zero, const int32_t* ids) override;
};

// A host that hands out the renderer and camera it was given and answers everything else
// with 0. The variadic message is unpacked once, here: a double overrides SendFlag, which gets
// the one argument behind the format, the address of the entity's flag.
class NoopHost : public Host {
public:
    NoopHost(Renderer* renderer, Camera* camera) : renderer_(renderer), camera_(camera) {}

    int32_t LookupId(const char* name, const char* kind) override;
    int32_t FindEntity(const char* name, int32_t zero) override;
    int32_t SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) final;
    void* GetSubsystem(int32_t which) override;
    Renderer* GetRenderer(void* subsystem) override;
    Camera* GetCamera(int32_t which) override;

    virtual int32_t SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag);

protected:
    Renderer* renderer_;
    Camera* camera_;
};
