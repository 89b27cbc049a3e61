#include "flare/render_state_guard.h"

namespace {

// Additive blending without depth writes or fog, in the order the states are saved, set and
// restored. A saved value starts as Direct3D's default, so a renderer whose GetRenderState
// writes nothing gets its default back rather than 0, which is no valid blend factor.
struct RenderStateSetting {
    int32_t state;
    uint32_t value;
    uint32_t direct3dDefault;
};
constexpr RenderStateSetting kFlareStates[kFlareStateCount] = {
    {RS_ALPHABLENDENABLE, 1, 0},            // blending on
    {RS_SRCBLEND, BLEND_ONE, BLEND_ONE},    // the element's colour in full
    {RS_DESTBLEND, BLEND_ONE, BLEND_ZERO},  // plus what is on the screen in full
    {RS_ZWRITEENABLE, 0, 1},                // no depth writes
    {RS_FOGENABLE, 0, 0},                   // no fog
};

}  // namespace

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
