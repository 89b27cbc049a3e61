/*
 * Answers a ray test through the installed callback, or with kNoHit when none is set.
 */
#include "tools/lib/preview_world/scene_renderer.h"

namespace {

constexpr float kNoHit = 2.0f;

}  // namespace

float SceneRenderer::RayTest(const float* from, const float* to, float*, float*, float*, float*, int32_t,
                             const int32_t*) {
    return rayTest_ ? rayTest_(from, to) : kNoHit;
}
