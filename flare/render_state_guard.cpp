#include "flare/render_state_guard.h"

RenderStateGuard::RenderStateGuard(Renderer& renderer) : renderer_(renderer) {
    for (int32_t i = 0; i < kFlareStateCount; ++i) {
        saved_[i] = kFlareStates[i].direct3dDefault;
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
