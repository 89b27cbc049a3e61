#pragma once

#include "host/camera.h"

// The camera the host programs and tests start from: at the origin, looking along +z with no
// rotation, a 640 by 480 viewport and projection scale 1.
constexpr int32_t kDefaultViewportWidth = 640;
constexpr int32_t kDefaultViewportHeight = 480;
constexpr float kDefaultProjectionScale = 1.0f;

inline Camera DefaultCamera() {
    Camera camera = {};
    camera.viewportRight = kDefaultViewportWidth;
    camera.viewportBottom = kDefaultViewportHeight;
    camera.projectionScale = kDefaultProjectionScale;
    return camera;
}
