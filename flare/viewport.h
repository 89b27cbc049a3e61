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

// The viewport as the edges (left, top, right, bottom) of a rectangle from the origin: 0, 0,
// the width and the height as floats, from one read of the camera's four viewport edges,
// wrapping as ViewportWidth and ViewportHeight do.
inline platform::Float4 ViewportFarEdges(const Camera& camera) {
    static_assert(offsetof(Camera, viewportBottom) == offsetof(Camera, viewportLeft) + 12);
    // lanes: left top right bottom, less left top left top: 0 0 width height
    const platform::Int4 edges = platform::LoadInt4(&camera.viewportLeft);
    return platform::ToFloat4(platform::WrappingSub(edges, platform::Shuffle<0, 1, 0, 1>(edges, edges)));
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
