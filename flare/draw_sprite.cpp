#include "flare/lens_flare.h"
#include "flare/sprite_square.h"

namespace {

// The square as its four edges with the texture coordinate at each. The corners are
// top-left (left, top), top-right (right, top), bottom-right (right, bottom) and bottom-left
// (left, bottom), so each clip step, which moves the two corners of one edge, moves one edge.
struct SpriteEdges {
    float left, right, top, bottom;
    float uLeft, uRight, vTop, vBottom;
};

// Cuts the square to 0..width and 0..height: top, bottom, left, right, each step seeing the
// edges as the steps before left them. The new texture coordinate is the one the unclipped
// square has at the border, so the visible part of the texture keeps its place on the screen.
// The comparisons are strict: an edge exactly on the border stays.
void ClipToViewport(SpriteEdges& e, float width, float height) {
    if (e.top < 0.0f) {
        e.vTop = -e.top / (e.bottom - e.top);
        e.top = 0.0f;
    }
    if (e.bottom > height) {
        e.vBottom = e.vTop + (height - e.top) * (1.0f - e.vTop) / (e.bottom - e.top);
        e.bottom = height;
    }
    if (e.left < 0.0f) {
        e.uLeft = -e.left / (e.right - e.left);
        e.left = 0.0f;
    }
    if (e.right > width) {
        e.uRight = e.uLeft + (width - e.left) * (1.0f - e.uLeft) / (e.right - e.left);
        e.right = width;
    }
}

ScreenVertex Corner(float x, float y, float u, float v, uint32_t colour) {
    return {x, y, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, u, v};
}

}  // namespace

int32_t DrawClippedSquare(Renderer& renderer, const Camera& camera, float cx, float cy, float h, uint32_t colour,
                          int32_t texture) {
    const float width = static_cast<float>(ViewportWidth(camera));
    const float height = static_cast<float>(ViewportHeight(camera));
    SpriteEdges e = {cx - h, cx + h, cy - h, cy + h, 0.0f, 1.0f, 0.0f, 1.0f};
    ClipToViewport(e, width, height);
    const ScreenVertex topLeft = Corner(e.left, e.top, e.uLeft, e.vTop, colour);
    const ScreenVertex bottomRight = Corner(e.right, e.bottom, e.uRight, e.vBottom, colour);
    ScreenVertex triangle[3] = {topLeft, bottomRight, Corner(e.left, e.bottom, e.uLeft, e.vBottom, colour)};
    renderer.DrawTriangle(triangle, texture);
    triangle[0] = topLeft;
    triangle[1] = Corner(e.right, e.top, e.uRight, e.vTop, colour);
    triangle[2] = bottomRight;
    return renderer.DrawTriangle(triangle, texture);
}

int32_t LensFlare::DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture) {
    const platform::Float4 centre = {static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f};
    return DrawSquare(*renderer, *camera, centre, static_cast<float>(size) * 0.5f, colour, texture);
}
