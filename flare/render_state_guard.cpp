#include "flare/render_state_guard.h"

// Written out state by state: a frame's fifteen state calls cost no loop.
RenderStateGuard::RenderStateGuard(Renderer& renderer) : renderer_(renderer) {
    static_assert(kFlareStateCount == 5, "one line a state");
    Save(0);
    Save(1);
    Save(2);
    Save(3);
    Save(4);
    Set(0);
    Set(1);
    Set(2);
    Set(3);
    Set(4);
}

RenderStateGuard::~RenderStateGuard() {
    Restore(0);
    Restore(1);
    Restore(2);
    Restore(3);
    Restore(4);
}

// A saved value starts as Direct3D's default, so a renderer whose GetRenderState writes nothing
// gets its default back rather than 0, which is no valid blend factor.
void RenderStateGuard::Save(int32_t i) {
    saved_[i] = kFlareRenderStates[i].direct3dDefault;
    renderer_.GetRenderState(kFlareRenderStates[i].state, &saved_[i]);
}

void RenderStateGuard::Set(int32_t i) {
    renderer_.SetRenderState(kFlareRenderStates[i].state, kFlareRenderStates[i].value);
}

void RenderStateGuard::Restore(int32_t i) { renderer_.SetRenderState(kFlareRenderStates[i].state, saved_[i]); }
