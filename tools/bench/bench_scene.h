#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/host_doubles/noop_host.h"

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
