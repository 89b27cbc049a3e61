#include "flare/render_state_guard.h"

RenderStateGuard::RenderStateGuard(Renderer& renderer) : renderer_(renderer), saved_() {
    for (int32_t i = 0; i < kFlareStateCount; ++i) {
        renderer_.GetRenderState(kFlareStates[i].state, &saved_[i]);
    }
    for (const RenderStateSetting& setting : kFlareStates) {
        renderer_.SetRenderState(setting.state, setting.value);
    }
}

RenderStateGuard::~RenderStateGuard() {
    for (int32_t i = 0; i < kFlareStateCount; ++i) {
        renderer_.SetRenderState(kFlareStates[i].state, saved_[i]);
    }
}
