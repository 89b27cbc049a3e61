#pragma once

#include "flare/flare_resources.h"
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
    void Save(Renderer& renderer, int32_t i);
    static void Set(Renderer& renderer, int32_t i);
    void Restore(Renderer& renderer, int32_t i) const;

    Renderer& renderer_;
    uint32_t saved_[kFlareStateCount];
};

// Written out state by state, as the frame's cost asks (docs/performance.md).
inline RenderStateGuard::RenderStateGuard(Renderer& renderer) : renderer_(renderer) {
    static_assert(kFlareStateCount == 5, "one line a state");
    Save(renderer, 0);
    Save(renderer, 1);
    Save(renderer, 2);
    Save(renderer, 3);
    Save(renderer, 4);
    Set(renderer, 0);
    Set(renderer, 1);
    Set(renderer, 2);
    Set(renderer, 3);
    Set(renderer, 4);
}

inline RenderStateGuard::~RenderStateGuard() {
    Renderer& renderer = renderer_;
    Restore(renderer, 0);
    Restore(renderer, 1);
    Restore(renderer, 2);
    Restore(renderer, 3);
    Restore(renderer, 4);
}

// A saved value starts as Direct3D's default, so a renderer whose GetRenderState writes nothing
// gets its default back rather than 0, which is no valid blend factor.
inline void RenderStateGuard::Save(Renderer& renderer, int32_t i) {
    saved_[i] = Direct3DDefault(kFlareRenderStates[i].state);
    renderer.GetRenderState(kFlareRenderStates[i].state, &saved_[i]);
}

inline void RenderStateGuard::Set(Renderer& renderer, int32_t i) {
    renderer.SetRenderState(kFlareRenderStates[i].state, kFlareRenderStates[i].value);
}

inline void RenderStateGuard::Restore(Renderer& renderer, int32_t i) const {
    renderer.SetRenderState(kFlareRenderStates[i].state, saved_[i]);
}
