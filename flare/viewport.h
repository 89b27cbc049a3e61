#pragma once

#include "host/camera.h"
#include "platform/float4.h"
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

// The camera's four viewport edges, (left, top, right, bottom), in one read.
inline platform::Int4 ViewportCorners(const Camera& camera) {
    static_assert(offsetof(Camera, viewportBottom) == offsetof(Camera, viewportLeft) + 12);
    return platform::LoadInt4(&camera.viewportLeft);
}

// The viewport as the edges (left, top, right, bottom) of a rectangle from the origin: 0, 0,
// the width and the height as floats, from the camera's four edges as read at once, wrapping as
// ViewportWidth and ViewportHeight do.
inline platform::Float4 ViewportFarEdges(platform::Int4 corners) {
    // lanes: left top right bottom, less left top left top: 0 0 width height
    return platform::ToFloat4(platform::WrappingSub(corners, platform::Shuffle<0, 1, 0, 1>(corners, corners)));
}

inline platform::Float4 ViewportFarEdges(const Camera& camera) { return ViewportFarEdges(ViewportCorners(camera)); }

inline Viewport ViewportOf(const Camera& camera) {
    Viewport viewport;
    viewport.width = ViewportWidth(camera);
    viewport.height = ViewportHeight(camera);
    viewport.centreX = static_cast<float>(viewport.width / 2);
    viewport.centreY = static_cast<float>(viewport.height / 2);
    viewport.focal = camera.projectionScale * static_cast<float>(viewport.width) * 0.5f;
    return viewport;
}
