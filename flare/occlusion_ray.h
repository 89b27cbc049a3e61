#pragma once

#include "flare/sun_projection.h"
#include "platform/maths.h"

constexpr float kRayLength = 1000.0f;
constexpr int32_t kIdListEnd = -1;

// The ray the renderer tests for occlusion: from a copy of the camera position to the point
// 1000 units away in the light's direction, against the ids {model id, end mark}.
struct OcclusionRay {
    float from[3];
    float to[3];
    int32_t ids[2];
};

inline OcclusionRay MakeOcclusionRay(const Camera& camera, const SunProjection& projection, int32_t modelId) {
    OcclusionRay ray;
    // The length goes through double, whose range holds the square of any float: a light
    // 1e30 away or 1e-30 near still gives the point kRayLength from the camera toward it. A
    // light at the camera has no direction: its ray ends where it starts, with no division.
    const float* d = projection.offset;
    const double x = static_cast<double>(d[0]);
    const double y = static_cast<double>(d[1]);
    const double z = static_cast<double>(d[2]);
    const double squared = x * x + y * y + z * z;
    const double scale = squared == 0.0 ? 0.0 : static_cast<double>(kRayLength) / platform::Sqrt(squared);
    for (int32_t i = 0; i < 3; ++i) {
        ray.from[i] = camera.position[i];
        ray.to[i] = camera.position[i] + static_cast<float>(static_cast<double>(d[i]) * scale);
    }
    ray.ids[0] = modelId;
    ray.ids[1] = kIdListEnd;
    return ray;
}
