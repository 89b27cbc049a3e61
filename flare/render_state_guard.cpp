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

// Written out state by state: a frame's fifteen state calls cost no loop.
RenderStateGuard::RenderStateGuard(Renderer& renderer, platform::ModuleArithmetic& arithmetic)
    : renderer_(renderer), arithmetic_(arithmetic) {
    static_assert(kFlareStateCount == 5, "one line a state");
    platform::HostCall call(arithmetic_);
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
    platform::HostCall call(arithmetic_);
    Restore(0);
    Restore(1);
    Restore(2);
    Restore(3);
    Restore(4);
}

void RenderStateGuard::Save(int32_t i) {
    saved_[i] = kFlareStates[i].direct3dDefault;
    renderer_.GetRenderState(kFlareStates[i].state, &saved_[i]);
}

void RenderStateGuard::Set(int32_t i) { renderer_.SetRenderState(kFlareStates[i].state, kFlareStates[i].value); }

void RenderStateGuard::Restore(int32_t i) { renderer_.SetRenderState(kFlareStates[i].state, saved_[i]); }
