#pragma once

#include <cstdint>
#include <string>

#include "entity/entity.h"
#include "tools/lib/host_doubles/noop_host.h"

// The three frames the benchmarks measure: the flare drawn at full fade, the light hidden and
// faded out (no drawing), and the flare disabled.
enum class FrameKind { Drawn, Hidden, Disabled };

bool ParseFrameKind(const std::string& name, FrameKind& kind);

// The no-op renderer with the ray test's answer set by the kind of frame.
class BenchRenderer : public NoopRenderer {
public:
    float RayTest(const float* from, const float* to, float* a, float* b, float* c, float* point, int32_t zero,
                  const int32_t* ids) override;
    float rayResult = 2.0f;
};

// Heap allocations made by anything in the process so far.
uint64_t HeapAllocations();

// A flare attached to the no-op host, brought by Prepare to the state a kind of frame needs: a
// viewport of 1024 by 768, the light on screen at (900, 100), the fade full (drawn) or out
// (hidden), or the flare switched off (disabled).
struct BenchScene {
    BenchScene() = default;
    BenchScene(const BenchScene&) = delete;
    BenchScene& operator=(const BenchScene&) = delete;
    ~BenchScene() { delete entity; }

    Camera camera = {};
    BenchRenderer renderer;
    NoopHost host{&renderer, &camera};
    Entity* entity = nullptr;
};

void Prepare(BenchScene& scene, FrameKind kind);
