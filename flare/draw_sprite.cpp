#include "flare/flare_constants.h"
#include "flare/lens_flare.h"
#include "flare/viewport.h"
#include "platform/maths.h"

namespace {

enum Corner { TopLeft, TopRight, BottomRight, BottomLeft, CornerCount };

// Cuts the square to 0..width and 0..height. Each step sees the corners as the steps before
// left them, and the new texture coordinate is the one the unclipped square has at the border,
// so the visible part of the texture keeps its place on the screen.
void ClipToViewport(ScreenVertex (&c)[CornerCount], float width, float height) {
    if (c[TopLeft].y < 0.0f) {
        const float t = c[TopLeft].y;
        const float b = c[BottomLeft].y;
        const float vTop = -t / (b - t);
        c[TopLeft].y = c[TopRight].y = 0.0f;
        c[TopLeft].v = c[TopRight].v = vTop;
    }
    if (c[BottomLeft].y > height) {
        const float t = c[TopLeft].y;
        const float vt = c[TopLeft].v;
        const float b = c[BottomLeft].y;
        const float vBottom = vt + (height - t) * (1.0f - vt) / (b - t);
        c[BottomRight].y = c[BottomLeft].y = height;
        c[BottomRight].v = c[BottomLeft].v = vBottom;
    }
    if (c[TopLeft].x < 0.0f) {
        const float l = c[TopLeft].x;
        const float r = c[TopRight].x;
        const float uLeft = -l / (r - l);
        c[TopLeft].x = c[BottomLeft].x = 0.0f;
        c[TopLeft].u = c[BottomLeft].u = uLeft;
    }
    if (c[TopRight].x > width) {
        const float l = c[TopLeft].x;
        const float ul = c[TopLeft].u;
        const float r = c[TopRight].x;
        const float uRight = ul + (width - l) * (1.0f - ul) / (r - l);
        c[TopRight].x = c[BottomRight].x = width;
        c[TopRight].u = c[BottomRight].u = uRight;
    }
}

}  // namespace

int32_t LensFlare::DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture) {
    const Viewport viewport = ViewportOf(*camera);
    const float h = static_cast<float>(size) * 0.5f;
    const float cx = static_cast<float>(x);
    const float cy = static_cast<float>(y);

    ScreenVertex corners[CornerCount] = {
        {cx - h, cy - h, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, 0.0f, 0.0f},
        {cx + h, cy - h, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, 1.0f, 0.0f},
        {cx + h, cy + h, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, 1.0f, 1.0f},
        {cx - h, cy + h, kSpriteDepth, kSpriteRhw, colour, kSpriteSpecular, 0.0f, 1.0f},
    };
    ClipToViewport(corners, static_cast<float>(viewport.width), static_cast<float>(viewport.height));

    // Both triangles run clockwise on the screen; the renderer takes the three vertices during
    // the call, so one array serves both.
    ScreenVertex triangle[3] = {corners[TopLeft], corners[BottomRight], corners[BottomLeft]};
    renderer->DrawTriangle(triangle, texture);
    triangle[1] = corners[TopRight];
    triangle[2] = corners[BottomRight];
    return renderer->DrawTriangle(triangle, texture);
}
