/*
 * Rescales the camera-to-light offset to kRayLength, so the ray's reach does not depend on the
 * light's distance.
 */
#include "flare/occlusion_ray.h"

#include "flare/flare_constants.h"
#include "platform/maths.h"

OcclusionRay MakeOcclusionRay(const Camera& camera, const SunProjection& projection, int32_t modelId) {
    OcclusionRay ray;
    const float* d = projection.offset;
    const float length = platform::Sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // An offset of (0, 30, 40) has length 50, so scale 20 adds (0, 600, 800) to the camera.
    const float scale = kRayLength / length;
    for (int32_t i = 0; i < 3; ++i) {
        ray.from[i] = camera.position[i];
        ray.to[i] = camera.position[i] + d[i] * scale;
    }
    ray.ids[0] = modelId;
    ray.ids[1] = kIdListEnd;
    return ray;
}
