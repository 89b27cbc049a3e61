#pragma once

#include "flare/viewport.h"
#include "platform/maths.h"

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
PLATFORM_ALWAYS_INLINE SunProjection ProjectLight(const Camera& camera, const float lightPosition[3],
                                                  const Viewport& viewport) {
    SunProjection p;
    const float dx = lightPosition[0] - camera.position[0];
    const float dy = lightPosition[1] - camera.position[1];
    const float dz = lightPosition[2] - camera.position[2];
    p.offset[0] = dx;
    p.offset[1] = dy;
    p.offset[2] = dz;

    const platform::SineCosine pitch = platform::SinCos(camera.pitch);
    const platform::SineCosine yaw = platform::SinCos(camera.yaw);
    const platform::SineCosine roll = platform::SinCos(camera.roll);
    const float cP = pitch.cosine, sP = pitch.sine;
    const float cY = yaw.cosine, sY = yaw.sine;
    const float cR = roll.cosine, sR = roll.sine;

    const float x1 = cY * dx - sY * dz;
    const float z1 = sY * dx + cY * dz;
    const float y2 = cP * dy + sP * z1;
    p.depth = cP * z1 - sP * dy;
    p.viewX = cR * x1 + sR * y2;
    p.viewY = cR * y2 - sR * x1;

    const float invDepth = 1.0f / p.depth;
    p.screenX = p.viewX * invDepth * viewport.focal + viewport.centreX;
    p.screenY = viewport.centreY - p.viewY * invDepth * viewport.focal;
    return p;
}
