#pragma once

#include "host/camera.h"
#include "platform/maths.h"

// The viewport figures of one frame. Screen positions run from 0 to the width and height;
// the viewport's own left and top are never added.
struct Viewport {
    int32_t width;
    int32_t height;
    float centreX;  // half the width, truncated
    float centreY;
    float focal;  // projectionScale times the exact half width
};

// The viewport's width and height alone, read afresh from the camera.
inline int32_t ViewportWidth(const Camera& camera) {
    return platform::WrappingSub(camera.viewportRight, camera.viewportLeft);
}
inline int32_t ViewportHeight(const Camera& camera) {
    return platform::WrappingSub(camera.viewportBottom, camera.viewportTop);
}

inline Viewport ViewportOf(const Camera& camera) {
    Viewport viewport;
    viewport.width = ViewportWidth(camera);
    viewport.height = ViewportHeight(camera);
    viewport.centreX = static_cast<float>(viewport.width / 2);
    viewport.centreY = static_cast<float>(viewport.height / 2);
    viewport.focal = camera.projectionScale * static_cast<float>(viewport.width) * 0.5f;
    return viewport;
}
