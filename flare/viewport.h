#pragma once

#include "host/camera.h"
#include "platform/float4.h"
#include "platform/maths.h"

// The viewport as a frame reads it from the camera, once. Screen positions run from 0 to the
// width and height; the viewport's own left and top are never added.
struct Viewport {
    platform::Int4 edges;  // left, top, right, bottom, as the camera held them: to notice a change
    int32_t width;
    int32_t height;
    float centreX;  // half the width, truncated
    float centreY;
    float focal;  // projectionScale times the exact half width
};

// The camera's four edges in one read.
inline platform::Int4 ViewportEdges(const Camera& camera) {
    static_assert(offsetof(Camera, viewportBottom) == offsetof(Camera, viewportLeft) + 12);
    return platform::LoadInt4(&camera.viewportLeft);
}

// The camera's viewport now. Its width and height wrap as host integers do. Arithmetic: under
// the module's SSE state.
inline Viewport ReadViewport(const Camera& camera) {
    Viewport viewport;
    viewport.edges = ViewportEdges(camera);
    viewport.width = platform::WrappingSub(camera.viewportRight, camera.viewportLeft);
    viewport.height = platform::WrappingSub(camera.viewportBottom, camera.viewportTop);
    viewport.centreX = static_cast<float>(viewport.width / 2);
    viewport.centreY = static_cast<float>(viewport.height / 2);
    viewport.focal = camera.projectionScale * static_cast<float>(viewport.width) * 0.5f;
    return viewport;
}

// The rectangle squares are cut to, (0, 0, width, height) as floats, from the edges the
// viewport was read with, wrapping as its width and height do. Arithmetic: the module's state.
inline platform::Float4 CutRectangle(const Viewport& viewport) {
    // lanes: left top right bottom, less left top left top: 0 0 width height
    const platform::Int4 edges = viewport.edges;
    return platform::ToFloat4(platform::WrappingSub(edges, platform::Shuffle<0, 1, 0, 1>(edges, edges)));
}

// True while the camera holds the viewport whose edges were read: an integer compare, which no
// SSE state affects, so it may run under the host's.
inline bool ViewportUnchanged(const Camera& camera, platform::Int4 edges) {
    return platform::SameLanes(ViewportEdges(camera), edges);
}
