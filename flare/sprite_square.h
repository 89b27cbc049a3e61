#pragma once

#include "flare/viewport.h"
#include "host/camera.h"
#include "host/renderer.h"
#include "platform/float4.h"

// Sprites are drawn at a fixed depth, and their specular colour is opaque black.
constexpr float kSpriteDepth = 0.5f;
constexpr float kSpriteRhw = 0.5f;
constexpr uint32_t kSpriteSpecular = 0xff000000u;

// One square as DrawSprite takes it: `centre` holds x, y and half the side in lanes 0 to 2;
// `colours` the diffuse and specular colours' bits in lanes 0 and 1 (lanes 2 and 3 unused).
struct Square {
    platform::Float4 centre;
    platform::Float4 colours;
};

// The corners of a square by their place in a vertex position: (left, top, right, bottom).
using SquareEdges = platform::Float4;

// Cuts the square to the viewport and draws it; `size` holds the viewport's width and height
// in lanes 2 and 3.
int32_t DrawClippedSquare(Renderer& renderer, SquareEdges edges, platform::Float4 colours, platform::Float4 size,
                          int32_t texture);

namespace sprite_square {

using platform::Float4;
using platform::Shuffle;

// Depth and rhw in lanes 2 and 3, and each corner's texture coordinate in the unclipped square.
constexpr Float4 kDepthAndRhw = {0.0f, 0.0f, kSpriteDepth, kSpriteRhw};
constexpr Float4 kTopLeftUv = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr Float4 kTopRightUv = {0.0f, 0.0f, 1.0f, 0.0f};
constexpr Float4 kBottomRightUv = {0.0f, 0.0f, 1.0f, 1.0f};
constexpr Float4 kBottomLeftUv = {0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace sprite_square

// The vertices' halves in the order top-left, top-right, bottom-right, bottom-left. Drawn as
// top-left, bottom-right, bottom-left, then top-left, top-right, bottom-right: both clockwise
// on the screen. The renderer takes the three vertices during the call, so the one array is
// filled again, whole, for the second triangle. Returns the second triangle's result.
inline int32_t DrawTriangles(Renderer& renderer, const platform::Float4 (&position)[4],
                             const platform::Float4 (&rest)[4], int32_t texture) {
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

// One square, cut to the viewport of `camera` as it is at this call when it does not fit.
// Returns the second triangle's result.
inline int32_t DrawSquare(Renderer& renderer, const Camera& camera, const Square& square, int32_t texture) {
    using namespace sprite_square;
    const Float4 c = square.centre;
    // x - h is x + (-1 * h) exactly: (left, top, right, bottom).
    const SquareEdges edges = Shuffle<0, 1, 0, 1>(c, c) + Shuffle<2, 2, 2, 2>(c, c) * Float4{-1.0f, -1.0f, 1.0f, 1.0f};
    const Float4 size = ViewportSizeHigh(camera);
    // left < 0 is -left > 0 exactly; right and bottom against the width and height.
    if (platform::AnyLane(platform::Less(size, edges * Float4{-1.0f, -1.0f, 1.0f, 1.0f}))) {
        return DrawClippedSquare(renderer, edges, square.colours, size, texture);
    }
    const Float4 position[4] = {Shuffle<0, 1, 6, 7>(edges, kDepthAndRhw), Shuffle<2, 1, 6, 7>(edges, kDepthAndRhw),
                                Shuffle<2, 3, 6, 7>(edges, kDepthAndRhw), Shuffle<0, 3, 6, 7>(edges, kDepthAndRhw)};
    const Float4 k = square.colours;
    const Float4 rest[4] = {Shuffle<0, 1, 6, 7>(k, kTopLeftUv), Shuffle<0, 1, 6, 7>(k, kTopRightUv),
                            Shuffle<0, 1, 6, 7>(k, kBottomRightUv), Shuffle<0, 1, 6, 7>(k, kBottomLeftUv)};
    return DrawTriangles(renderer, position, rest, texture);
}
