#pragma once

#include "flare/sun_projection.h"

// The ray the renderer tests for occlusion: from a copy of the camera position to the point
// 1000 units away in the light's direction, against the ids {model id, end mark}.
struct OcclusionRay {
    float from[3];
    float to[3];
    int32_t ids[2];
};

OcclusionRay MakeOcclusionRay(const Camera& camera, const SunProjection& projection, int32_t modelId);
