#pragma once

#include "host/flare_contract.h"
#include "host/renderer.h"

// Reads the five flare states, sets additive blending without depth writes or fog, and puts
// the values read back, in the same order, when it goes out of scope. It does no arithmetic: it
// lives inside a HostCall, under the host's SSE state.
class RenderStateGuard {
public:
    explicit RenderStateGuard(Renderer& renderer);
    ~RenderStateGuard();
    RenderStateGuard(const RenderStateGuard&) = delete;
    RenderStateGuard& operator=(const RenderStateGuard&) = delete;

private:
    void Save(int32_t i);
    void Set(int32_t i);
    void Restore(int32_t i);

    Renderer& renderer_;
    uint32_t saved_[kFlareStateCount];
};
