#include "flare/flare_constants.h"
#include "flare/lens_flare.h"
#include "platform/maths.h"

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

}  // namespace

int32_t LensFlare::DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture) {
    const float width = static_cast<float>(platform::WrappingSub(camera->viewportRight, camera->viewportLeft));
    const float height = static_cast<float>(platform::WrappingSub(camera->viewportBottom, camera->viewportTop));
    const float h = static_cast<float>(size) * 0.5f;
    const float cx = static_cast<float>(x);
    const float cy = static_cast<float>(y);
    SpriteEdges e = {cx - h, cx + h, cy - h, cy + h, 0.0f, 1.0f, 0.0f, 1.0f};
    ClipToViewport(e, width, height);

    // Top-left, bottom-right, bottom-left, then top-left, top-right, bottom-right: both
    // clockwise on the screen. The renderer takes the three vertices, read-only, during the
    // call, so the one array serves both triangles: for the second only the two corners that
    // differ are written again.
    ScreenVertex triangle[3] = {
        {e.left, e.top, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, e.uLeft, e.vTop},
        {e.right, e.bottom, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, e.uRight, e.vBottom},
        {e.left, e.bottom, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, e.uLeft, e.vBottom},
    };
    renderer->DrawTriangle(triangle, texture);
    triangle[1].y = e.top;
    triangle[1].v = e.vTop;
    triangle[2].x = e.right;
    triangle[2].u = e.uRight;
    return renderer->DrawTriangle(triangle, texture);
}
