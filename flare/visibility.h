#pragma once

#include "flare/occlusion_ray.h"
#include "flare/sun_projection.h"
#include "host/renderer.h"
#include "platform/mxcsr.h"

// A ray result above this is a clear view; anything else, NaN included, is blocked.
constexpr float kClearViewThreshold = 1.0f;

// The light is visible when it is above the horizon, in front of the camera, inside a viewport
// that has an area (bounds included) and the renderer's ray test finds a clear view. The tests
// run in that order and stop at the first that fails, so the ray test runs only for a light on
// screen. A viewport without width or height shows nothing: every light would project onto its
// one point.
inline bool IsSunVisible(const float lightPosition[3], const SunProjection& projection, const Viewport& viewport,
                         Renderer& renderer, const OcclusionRay& ray, platform::ModuleArithmetic& arithmetic) {
    // Every comparison with NaN is false, so a light with any NaN in its figures is hidden.
    const bool onScreen = lightPosition[1] >= 0.0f && projection.depth >= 0.0f && viewport.width > 0 &&
                          viewport.height > 0 && projection.screenX >= 0.0f &&
                          projection.screenX <= static_cast<float>(viewport.width) && projection.screenY >= 0.0f &&
                          projection.screenY <= static_cast<float>(viewport.height);
    if (!onScreen) {
        return false;
    }
    float scratch = 0.0f;
    float scratchPoint[3] = {0.0f, 0.0f, 0.0f};
    float clearance;
    {
        platform::HostCall call(arithmetic);
        clearance = renderer.RayTest(ray.from, ray.to, &scratch, &scratch, &scratch, scratchPoint, 0, ray.ids);
    }
    return clearance > kClearViewThreshold;
}
