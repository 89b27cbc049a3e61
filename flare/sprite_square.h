#pragma once

#include "flare/viewport.h"
#include "host/camera.h"
#include "host/renderer.h"
#include "platform/float4.h"
#include "platform/mxcsr.h"

// Sprites are drawn at a fixed depth, and their specular colour is opaque black.
constexpr float kSpriteDepth = 0.5f;
constexpr float kSpriteRhw = 0.5f;
constexpr uint32_t kSpriteSpecular = 0xff000000u;

// The corners of a square by their place in a vertex position: (left, top, right, bottom).
using SquareEdges = platform::Float4;

// What a frame draws with: the renderer and camera it began with, whatever a callback attaches
// meanwhile, and the thread's SSE state, which calls into the renderer hand back to the host.
struct DrawTarget {
    Renderer& renderer;
    const Camera& camera;
    platform::ModuleArithmetic& arithmetic;
};

// One square as DrawSprite takes it: its edges, from centre x and y and half side h as x - h,
// y - h, x + h and y + h; and the diffuse and specular colours' bits in lanes 0 and 1 of
// `colours` (lanes 2 and 3 unused).
struct Square {
    SquareEdges edges;
    platform::Float4 colours;
};

namespace sprite_square {

using platform::Float4;
using platform::Shuffle;

// Depth and rhw in lanes 2 and 3, and each corner's texture coordinate in the unclipped square.
constexpr Float4 kDepthAndRhw = {0.0f, 0.0f, kSpriteDepth, kSpriteRhw};
// The texture coordinates at the edges, (u left, v top, u right, v bottom), of the unclipped
// square.
constexpr Float4 kWholeTexture = {0.0f, 0.0f, 1.0f, 1.0f};

// Cuts the square to 0..width and 0..height (`size` lanes 2 and 3): top, bottom, left, right,
// each step seeing the edges as the steps before left them. The horizontal and vertical steps
// touch different lanes, so top with left and then bottom with right is the same order. The
// new texture coordinate is the one the unclipped square has at the border, so the visible
// part of the texture keeps its place on the screen. The comparisons are strict: an edge
// exactly on the border stays. A lane that is not cut, or whose square has no extent there,
// divides 0 by 1: no division raises an exception or makes a NaN, and a square without area
// keeps the coordinates of its edges.
inline void CutToViewport(Float4& edges, Float4& uv, Float4 size) {
    using platform::Int4;
    using platform::Select;
    const Float4 zero = platform::Splat(0.0f);
    const Float4 one = platform::Splat(1.0f);
    const Int4 lowLanes = {-1, -1, 0, 0};
    const Int4 cutLow = platform::And(platform::Less(edges, zero), lowLanes);
    const Int4 cutHigh = platform::AndNot(lowLanes, platform::Greater(edges, size));
    // Left and top: u = -left / (right - left), the edge to 0.
    // lanes: right bottom left top
    const Float4 across = Shuffle<2, 3, 0, 1>(edges, edges);
    const Int4 divideLow = platform::AndNot(platform::Equal(across, edges), cutLow);
    uv = Select(cutLow, Select(divideLow, zero - edges, zero) / Select(divideLow, across - edges, one), uv);
    edges = Select(cutLow, zero, edges);
    // Right and bottom: u = uLeft + (width - left) * (1 - uLeft) / (right - left), with the
    // left edge and uLeft as the first step left them; the edge to the width.
    // lanes: left top left top
    const Float4 low = Shuffle<0, 1, 0, 1>(edges, edges);
    // lanes: uLeft vTop uLeft vTop
    const Float4 uvLow = Shuffle<0, 1, 0, 1>(uv, uv);
    const Int4 divideHigh = platform::AndNot(platform::Equal(edges, low), cutHigh);
    const Float4 shift = Select(divideHigh, (size - low) * (one - uvLow), zero) / Select(divideHigh, edges - low, one);
    uv = Select(cutHigh, uvLow + shift, uv);
    edges = Select(cutHigh, size, edges);
}

}  // namespace sprite_square

namespace sprite_square {

// The corners of the square as vertex halves, from its edges and texture coordinates, and both
// triangles drawn: top-left, bottom-right, bottom-left, then top-left, top-right, bottom-right,
// both clockwise on the screen. The renderer takes the three vertices during the call, so the
// one array is filled again, whole, for the second triangle. Shuffles and stores only. Returns
// the second triangle's result.
inline int32_t DrawEdges(Renderer& renderer, Float4 edges, Float4 uv, Float4 k, int32_t texture) {
    // lanes: x y z rhw of the top-left, top-right, bottom-right and bottom-left corners:
    // left top, right top, right bottom, left bottom, each with z and rhw
    const Float4 position[4] = {Shuffle<0, 1, 6, 7>(edges, kDepthAndRhw), Shuffle<2, 1, 6, 7>(edges, kDepthAndRhw),
                                Shuffle<2, 3, 6, 7>(edges, kDepthAndRhw), Shuffle<0, 3, 6, 7>(edges, kDepthAndRhw)};
    // lanes: diffuse specular u v of the same corners: uLeft vTop, uRight vTop, uRight vBottom,
    // uLeft vBottom
    const Float4 rest[4] = {Shuffle<0, 1, 4, 5>(k, uv), Shuffle<0, 1, 6, 5>(k, uv), Shuffle<0, 1, 6, 7>(k, uv),
                            Shuffle<0, 1, 4, 7>(k, uv)};
    ScreenVertex triangle[3];
    platform::Store4(&triangle[0].x, position[0]);
    platform::Store4(&triangle[0].diffuse, rest[0]);
    platform::Store4(&triangle[1].x, position[2]);
    platform::Store4(&triangle[1].diffuse, rest[2]);
    platform::Store4(&triangle[2].x, position[3]);
    platform::Store4(&triangle[2].diffuse, rest[3]);
    renderer.DrawTriangle(triangle, texture);
    platform::Store4(&triangle[0].x, position[0]);
    platform::Store4(&triangle[0].diffuse, rest[0]);
    platform::Store4(&triangle[1].x, position[1]);
    platform::Store4(&triangle[1].diffuse, rest[1]);
    platform::Store4(&triangle[2].x, position[2]);
    platform::Store4(&triangle[2].diffuse, rest[2]);
    return renderer.DrawTriangle(triangle, texture);
}

// left < 0 is -left > 0 exactly; right and bottom against the width and height. Exact, and no
// flag for the finite edges of a square.
inline bool NeedsCut(Float4 edges, Float4 size) {
    return platform::AnyLane(platform::Less(size, edges * Float4{-1.0f, -1.0f, 1.0f, 1.0f}));
}

}  // namespace sprite_square

// One square, cut to the viewport of the camera as it is at this call when it does not fit.
// Returns the second triangle's result.
inline int32_t DrawSquare(const DrawTarget& target, const Square& square, int32_t texture) {
    using namespace sprite_square;
    const Float4 size = ViewportFarEdges(target.camera);
    Float4 edges = square.edges;
    Float4 uv = kWholeTexture;
    if (NeedsCut(edges, size)) {
        CutToViewport(edges, uv, size);
    }
    platform::HostCall call(target.arithmetic);
    return DrawEdges(target.renderer, edges, uv, square.colours, texture);
}

// The viewport as a square was last tested against: the camera's four edges as read, and the
// sizes made of them (lanes 0, 0, width, height).
struct ViewportSeen {
    platform::Int4 corners;
    platform::Float4 size;
};

// The viewport as the camera has it now. Arithmetic: the module's SSE state must be on.
inline ViewportSeen SeeViewport(const Camera& camera) {
    return {platform::LoadInt4(&camera.viewportLeft), ViewportFarEdges(camera)};
}

// One square, as the drawing pass draws it, under the host's SSE state: the camera's viewport is
// read afresh and compared, as integers, with the one last seen; the module's state comes back
// only when it has changed, to convert it again, and to cut a square that does not fit. The
// test of the square is exact and raises no flag.
inline int32_t DrawSquareUnderHostState(Renderer& renderer, const Camera& camera,
                                        platform::ModuleArithmetic& arithmetic, ViewportSeen& seen,
                                        const Square& square, int32_t texture) {
    using namespace sprite_square;
    if (!platform::SameLanes(platform::LoadInt4(&camera.viewportLeft), seen.corners)) {
        platform::ModuleStep step(arithmetic);
        seen = SeeViewport(camera);
    }
    Float4 edges = square.edges;
    Float4 uv = kWholeTexture;
    if (NeedsCut(edges, seen.size)) {
        platform::ModuleStep step(arithmetic);
        CutToViewport(edges, uv, seen.size);
    }
    return DrawEdges(renderer, edges, uv, square.colours, texture);
}
