#pragma once

#include "flare/viewport.h"

// The light seen from the camera: its offset, its place in view coordinates and on the screen.
struct SunProjection {
    float offset[3];  // light minus camera position
    float viewX;
    float viewY;  // positive above the viewing axis
    float depth;  // positive in front of the camera
    float screenX;
    float screenY;
};

// Turns the offset by yaw about the vertical axis, then by pitch, then by roll, and projects
// it with the viewport's focal length. A depth of zero gives a non-finite screen position.
SunProjection ProjectLight(const Camera& camera, const float lightPosition[3], const Viewport& viewport);
