#pragma once

#include "flare/draw_target.h"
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

// One square as it is drawn: its edges, from centre x and y and half side h as x - h, y - h,
// x + h and y + h; the diffuse and specular colours' bits in lanes 0 and 1 of `colours` and +0
// in lanes 2 and 3, which makes the vector the top-left corner's second half as it stands; and
// its texture handle.
struct Square {
    SquareEdges edges;
    platform::Float4 colours;
    int32_t texture;
    int32_t reserved[3];
};
static_assert(sizeof(Square) == 48, "Square layout");
static_assert(offsetof(Square, colours) == 16 && offsetof(Square, texture) == 32, "Square layout");

namespace sprite_square {

using platform::Float4;
using platform::Shuffle;

// Depth and rhw in lanes 2 and 3.
constexpr Float4 kDepthAndRhw = {0.0f, 0.0f, kSpriteDepth, kSpriteRhw};
// The texture coordinates at the edges, (u left, v top, u right, v bottom), of the unclipped
// square.
constexpr Float4 kWholeTexture = {0.0f, 0.0f, 1.0f, 1.0f};

// Cuts the square to 0..width and 0..height (`size` lanes 2 and 3): top, bottom, left, right,
// each step seeing the edges as the steps before left them. The horizontal and vertical steps
// touch different lanes, so top with left and then bottom with right is the same order. The
// new texture coordinate is the one the unclipped square has at the border, so the visible
// part of the texture keeps its place on the screen. The comparisons are strict: an edge
// exactly on the border stays. Every lane divides, and only the quotients of lanes that are cut
// and have an extent are kept: a square without area keeps the coordinates of its edges. The
// other lanes' quotients may be infinite or NaN and raise flags, which stay in the module's SSE
// state, where every exception is masked.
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
    uv = Select(cutLow, platform::SelectOrZero(divideLow, (zero - edges) / (across - edges)), uv);
    edges = Select(cutLow, zero, edges);
    // Right and bottom: u = uLeft + (width - left) * (1 - uLeft) / (right - left), with the
    // left edge and uLeft as the first step left them; the edge to the width.
    // lanes: left top left top
    const Float4 low = Shuffle<0, 1, 0, 1>(edges, edges);
    // lanes: uLeft vTop uLeft vTop
    const Float4 uvLow = Shuffle<0, 1, 0, 1>(uv, uv);
    const Int4 divideHigh = platform::AndNot(platform::Equal(edges, low), cutHigh);
    const Float4 shift = platform::SelectOrZero(divideHigh, (size - low) * (one - uvLow) / (edges - low));
    uv = Select(cutHigh, uvLow + shift, uv);
    edges = Select(cutHigh, size, edges);
}

// A square's corners as vertex halves, in the order top-left, top-right, bottom-right,
// bottom-left.
struct Corners {
    // lanes: x y z rhw
    Float4 position[4];
    // lanes: diffuse specular u v
    Float4 rest[4];
};

// The corners from the edges, the colours and the texture coordinates (u left, v top, u right,
// v bottom). Shuffles only.
inline Corners CornersOf(Float4 edges, Float4 colours, Float4 uv) {
    // lanes: left top, right top, right bottom, left bottom, each with z and rhw
    // and: uLeft vTop, uRight vTop, uRight vBottom, uLeft vBottom, each after the colours
    return {{Shuffle<0, 1, 6, 7>(edges, kDepthAndRhw), Shuffle<2, 1, 6, 7>(edges, kDepthAndRhw),
             Shuffle<2, 3, 6, 7>(edges, kDepthAndRhw), Shuffle<0, 3, 6, 7>(edges, kDepthAndRhw)},
            {Shuffle<0, 1, 4, 5>(colours, uv), Shuffle<0, 1, 6, 5>(colours, uv), Shuffle<0, 1, 6, 7>(colours, uv),
             Shuffle<0, 1, 4, 7>(colours, uv)}};
}

// The corners of a square that is not cut, from colours whose lanes 2 and 3 are zero: the
// top-left corner's second half is the colours as they stand.
inline Corners WholeCornersOf(Float4 edges, Float4 colours) {
    Corners corners = CornersOf(edges, colours, kWholeTexture);
    corners.rest[0] = colours;
    return corners;
}

// A square's edges and texture coordinates (u left, v top, u right, v bottom) after its cut to
// the viewport; its colours and texture stay the square's.
struct SquareCut {
    Float4 edges;
    Float4 uv;
};

inline Corners CornersOf(const Square& square) { return WholeCornersOf(square.edges, square.colours); }

// Corner `k` of `c` as the vertex `v`.
PLATFORM_ALWAYS_INLINE void FillVertex(ScreenVertex& v, const Corners& c, int k) {
    platform::Store4(&v.x, c.position[k]);
    platform::Store4(&v.diffuse, c.rest[k]);
}

// Three of the corners, in order, as the vertices of one triangle.
PLATFORM_ALWAYS_INLINE void FillTriangle(ScreenVertex (&triangle)[3], const Corners& c, int first, int second,
                                         int third) {
    FillVertex(triangle[0], c, first);
    FillVertex(triangle[1], c, second);
    FillVertex(triangle[2], c, third);
}

// Both triangles drawn: top-left, bottom-right, bottom-left, then top-left, top-right,
// bottom-right, both clockwise on the screen. The renderer takes the three vertices during the
// call, so the one array is filled again, whole, for the second triangle, from the records
// read again (see docs/performance.md); `square` is the same address afterwards. Returns the
// second triangle's result.
PLATFORM_ALWAYS_INLINE int32_t DrawWholeSquare(Renderer& renderer, const Square*& square) {
    ScreenVertex triangle[3];
    FillTriangle(triangle, CornersOf(*square), 0, 2, 3);
    renderer.DrawTriangle(triangle, square->texture);
    square = platform::ForceReload(square);
    FillTriangle(triangle, CornersOf(*square), 0, 1, 2);
    return renderer.DrawTriangle(triangle, square->texture);
}

// The same for a square drawn as `cut` leaves it.
PLATFORM_ALWAYS_INLINE int32_t DrawCutSquare(Renderer& renderer, const Square*& square, const SquareCut*& cut) {
    ScreenVertex triangle[3];
    FillTriangle(triangle, CornersOf(cut->edges, square->colours, cut->uv), 0, 2, 3);
    renderer.DrawTriangle(triangle, square->texture);
    square = platform::ForceReload(square);
    cut = platform::ForceReload(cut);
    FillTriangle(triangle, CornersOf(cut->edges, square->colours, cut->uv), 0, 1, 2);
    return renderer.DrawTriangle(triangle, square->texture);
}

// left < 0 is -left > 0 exactly; right and bottom against the width and height. Exact, and no
// flag for the finite edges of a square.
inline bool NeedsCut(Float4 edges, Float4 size) {
    return platform::AnyLane(platform::Less(size, edges * Float4{-1.0f, -1.0f, 1.0f, 1.0f}));
}

// The cut of a square whose `edges` cross the border of `size`. Module arithmetic.
inline SquareCut CutOf(Float4 edges, Float4 size) {
    SquareCut cut = {edges, kWholeTexture};
    CutToViewport(cut.edges, cut.uv, size);
    return cut;
}

}  // namespace sprite_square
