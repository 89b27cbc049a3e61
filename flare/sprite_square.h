#pragma once

#include "flare/viewport.h"
#include "host/camera.h"
#include "host/renderer.h"
#include "platform/float4.h"

// Sprites are drawn at a fixed depth, and their specular colour is opaque black.
constexpr float kSpriteDepth = 0.5f;
constexpr float kSpriteRhw = 0.5f;
constexpr uint32_t kSpriteSpecular = 0xff000000u;

// Draws the square that the clip has to cut, from its centre and half side.
int32_t DrawClippedSquare(Renderer& renderer, const Camera& camera, float cx, float cy, float half, uint32_t colour,
                          int32_t texture);

// One square centred on lanes 0 and 1 of `centre` (lanes 2 and 3 zero), `half` on each side of
// it, as two triangles: top-left, bottom-right, bottom-left, then top-left, top-right,
// bottom-right, both clockwise on the screen. A square within the viewport, the usual case,
// is filled here with whole-vertex stores; one the viewport cuts goes to DrawClippedSquare.
// The renderer takes the three vertices during the call, so the one array is filled again,
// whole, for the second triangle. Returns the second triangle's result.
inline int32_t DrawSquare(Renderer& renderer, const Camera& camera, platform::Float4 centre, float half,
                          uint32_t colour, int32_t texture) {
    using platform::Float4;
    using platform::Int4;
    const float width = static_cast<float>(ViewportWidth(camera));
    const float height = static_cast<float>(ViewportHeight(camera));
    const Float4 base = centre + Float4{0.0f, 0.0f, kSpriteDepth, kSpriteRhw};
    const Float4 h = platform::Splat(half);
    // x - h is x + (-1 * h) exactly, and the depth lanes gain 0 * h, which is 0 for a finite h.
    const Float4 topLeft = base + Float4{-1.0f, -1.0f, 0.0f, 0.0f} * h;
    const Float4 bottomRight = base + Float4{1.0f, 1.0f, 0.0f, 0.0f} * h;
    if (platform::AnyBelowOrAbove(topLeft, Float4{0.0f, 0.0f, 0.0f, 0.0f}, bottomRight,
                                  Float4{width, height, 1.0f, 1.0f})) {
        return DrawClippedSquare(renderer, camera, centre[0], centre[1], half, colour, texture);
    }
    const Float4 topRight = base + Float4{1.0f, -1.0f, 0.0f, 0.0f} * h;
    const Float4 bottomLeft = base + Float4{-1.0f, 1.0f, 0.0f, 0.0f} * h;

    // Diffuse, specular and the corner's texture coordinate.
    const Int4 diffuse = Int4{static_cast<int32_t>(colour), 0, 0, 0};
    constexpr int32_t kSpecular = static_cast<int32_t>(kSpriteSpecular);
    constexpr int32_t kOne = static_cast<int32_t>(platform::FloatBits(1.0f));
    const Int4 restTopLeft = platform::Or(diffuse, Int4{0, kSpecular, 0, 0});
    const Int4 restTopRight = platform::Or(diffuse, Int4{0, kSpecular, kOne, 0});
    const Int4 restBottomRight = platform::Or(diffuse, Int4{0, kSpecular, kOne, kOne});
    const Int4 restBottomLeft = platform::Or(diffuse, Int4{0, kSpecular, 0, kOne});

    ScreenVertex triangle[3];
    platform::Store4(&triangle[0].x, topLeft);
    platform::Store4(&triangle[0].diffuse, restTopLeft);
    platform::Store4(&triangle[1].x, bottomRight);
    platform::Store4(&triangle[1].diffuse, restBottomRight);
    platform::Store4(&triangle[2].x, bottomLeft);
    platform::Store4(&triangle[2].diffuse, restBottomLeft);
    renderer.DrawTriangle(triangle, texture);
    platform::Store4(&triangle[0].x, topLeft);
    platform::Store4(&triangle[0].diffuse, restTopLeft);
    platform::Store4(&triangle[1].x, topRight);
    platform::Store4(&triangle[1].diffuse, restTopRight);
    platform::Store4(&triangle[2].x, bottomRight);
    platform::Store4(&triangle[2].diffuse, restBottomRight);
    return renderer.DrawTriangle(triangle, texture);
}
