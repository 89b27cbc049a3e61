#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/renderer.h"

// The three frames the benchmarks measure: the flare drawn at full fade, the light hidden and
// faded out (no drawing), and the flare disabled.
enum class FrameKind { Drawn, Hidden, Disabled };

bool ParseFrameKind(const std::string& name, FrameKind& kind);

// A renderer and a host that do nothing but answer, defined apart from their callers so that
// every call stays a real call through the table.
class NoopRenderer : public Renderer {
public:
    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;
    float RayTest(const float* from, const float* to, float* a, float* b, float* c, float* point, int32_t zero,
                  const int32_t* ids) override;
    float rayResult = 2.0f;
};

class NoopHost : public Host {
public:
    explicit NoopHost(Renderer& renderer, Camera& camera) : renderer_(renderer), camera_(camera) {}
    int32_t LookupId(const char* name, const char* kind) override;
    int32_t FindEntity(const char* name, int32_t zero) override;
    int32_t SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) override;
    void* GetSubsystem(int32_t which) override;
    Renderer* GetRenderer(void* subsystem) override;
    Camera* GetCamera(int32_t which) override;

private:
    Renderer& renderer_;
    Camera& camera_;
};

// Heap allocations made by anything in the process so far.
uint64_t HeapAllocations();
