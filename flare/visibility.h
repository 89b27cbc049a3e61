#pragma once

#include "flare/occlusion_ray.h"
#include "flare/sun_projection.h"
#include "host/renderer.h"

// The light is visible when it is above the horizon, in front of the camera, inside the
// viewport (bounds included) and the renderer's ray test finds a clear view. The tests run in
// that order and stop at the first that fails, so the ray test runs only for a light on screen.
bool IsSunVisible(const float lightPosition[3], const SunProjection& projection, const Viewport& viewport,
                  Renderer& renderer, const OcclusionRay& ray);
