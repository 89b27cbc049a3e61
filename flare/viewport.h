#pragma once

#include "host/camera.h"

// The viewport figures of one frame. Screen positions run from 0 to the width and height;
// the viewport's own left and top are never added.
struct Viewport {
    int32_t width;
    int32_t height;
    float centreX;  // half the width, truncated
    float centreY;
    float focal;  // projectionScale times the exact half width
};

Viewport ViewportOf(const Camera& camera);

// The viewport's width and height alone, read afresh from the camera.
int32_t ViewportWidth(const Camera& camera);
int32_t ViewportHeight(const Camera& camera);
