/*
 * Plays one flare frame from start to end: projects the light into the viewport, tests the ray to
 * it, moves the fade, tells the host, then draws. ReferenceRender hands each element to
 * ReferenceDrawSprite, which cuts the square to the viewport and sends it as two triangles. The
 * fade and last screen position stay in the LensFlare between frames, so a light that goes out of
 * sight dims where it was last seen. Render states are saved before the squares and put back after
 * them.
 */
#include "tests/reference/reference_render.h"

#include "flare/flare_resources.h"
#include "host/message.h"
#include "platform/maths.h"

namespace {

constexpr float kFadeRate = 3.0f;
constexpr double kRayLength = 1000.0;
constexpr float kClearView = 1.0f;
constexpr uint32_t kOpaqueBlack = 0xff000000u;
constexpr float kDepthAndRhw = 0.5f;

// Subtracts as unsigned because signed overflow is undefined: 2147483647 minus -1 wraps to
// -2147483648.
int32_t Minus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

struct Corner {
    float x, y, u, v;
};

ScreenVertex VertexAt(const Corner& c, uint32_t colour) {
    ScreenVertex v;
    v.x = c.x;
    v.y = c.y;
    v.z = kDepthAndRhw;
    v.rhw = kDepthAndRhw;
    v.diffuse = colour;
    v.specular = kOpaqueBlack;
    v.u = c.u;
    v.v = c.v;
    return v;
}

// t / d, where a square without extent on that side (d of zero) gives 0.
float Share(float t, float d) { return d == 0.0f ? 0.0f : t / d; }

}  // namespace

// Moves the texture coordinates along with each cut side, so the picture is cropped, not squeezed.
// With x 0 and size 64 the left edge is -32 and the right 32, so the left moves to 0 and its u
// becomes 32 / 64 = 0.5. Returns the second triangle's answer; the first one's is dropped.
int32_t ReferenceDrawSprite(Renderer& renderer, const Camera& camera, int32_t x, int32_t y, int32_t size,
                            uint32_t colour, int32_t texture) {
    // Read anew for each square, since the viewport may change between two draws. Only its extent
    // counts: corners are measured from 0, and the viewport's left and top are not added.
    const float width = static_cast<float>(Minus(camera.viewportRight, camera.viewportLeft));
    const float height = static_cast<float>(Minus(camera.viewportBottom, camera.viewportTop));
    const float h = static_cast<float>(size) * 0.5f;
    const float cx = static_cast<float>(x);
    const float cy = static_cast<float>(y);
    Corner topLeft = {cx - h, cy - h, 0.0f, 0.0f};
    Corner topRight = {cx + h, cy - h, 1.0f, 0.0f};
    Corner bottomRight = {cx + h, cy + h, 1.0f, 1.0f};
    Corner bottomLeft = {cx - h, cy + h, 0.0f, 1.0f};

    // Top.
    if (topLeft.y < 0.0f) {
        const float t = topLeft.y, b = bottomLeft.y;
        const float vTop = Share(-t, b - t);
        topLeft.y = topRight.y = 0.0f;
        topLeft.v = topRight.v = vTop;
    }
    // Bottom, with the top as the step before left it.
    if (bottomLeft.y > height) {
        const float t = topLeft.y, vt = topLeft.v, b = bottomLeft.y;
        // Spreads the rest of the texture, 1 - vt, over the rest of the square. For height 100, y
        // 50 and size 200 the top step leaves t 0, vt 0.25 and b 150, so v becomes 0.25 + 100 *
        // 0.75 / 150 = 0.75.
        const float vBottom = vt + Share((height - t) * (1.0f - vt), b - t);
        bottomRight.y = bottomLeft.y = height;
        bottomRight.v = bottomLeft.v = vBottom;
    }
    // Left.
    if (topLeft.x < 0.0f) {
        const float l = topLeft.x, r = topRight.x;
        const float uLeft = Share(-l, r - l);
        topLeft.x = bottomLeft.x = 0.0f;
        topLeft.u = bottomLeft.u = uLeft;
    }
    // Right, with the left as the step before left it.
    if (topRight.x > width) {
        const float l = topLeft.x, ul = topLeft.u, r = topRight.x;
        const float uRight = ul + Share((width - l) * (1.0f - ul), r - l);
        topRight.x = bottomRight.x = width;
        topRight.u = bottomRight.u = uRight;
    }

    // Both triangles share the diagonal from top left to bottom right and run the same way round,
    // so culling treats them alike.
    ScreenVertex triangle[3] = {VertexAt(topLeft, colour), VertexAt(bottomRight, colour), VertexAt(bottomLeft, colour)};
    renderer.DrawTriangle(triangle, texture);
    triangle[0] = VertexAt(topLeft, colour);
    triangle[1] = VertexAt(topRight, colour);
    triangle[2] = VertexAt(bottomRight, colour);
    return renderer.DrawTriangle(triangle, texture);
}

// Answers 0 before any call or field change when the flare is disabled, a pointer is null or a
// texture handle is negative; otherwise 1, even if nothing is drawn.
int32_t ReferenceRender(LensFlare& f) {
    if (!f.enabled) return 0;
    if (f.host == nullptr || f.renderer == nullptr || f.camera == nullptr) return 0;
    for (int32_t handle : f.textures) {
        if (handle < 0) return 0;
    }
    Host& host = *f.host;
    Renderer& renderer = *f.renderer;
    const Camera& camera = *f.camera;

    // Viewport.
    const int32_t width = Minus(camera.viewportRight, camera.viewportLeft);
    const int32_t height = Minus(camera.viewportBottom, camera.viewportTop);
    const float centreX = static_cast<float>(width / 2);
    const float centreY = static_cast<float>(height / 2);
    const float focal = camera.projectionScale * static_cast<float>(width) * 0.5f;

    // View transform: yaw about y, then pitch about x, then roll about the view axis.
    const float dx = f.lightPosition[0] - camera.position[0];
    const float dy = f.lightPosition[1] - camera.position[1];
    const float dz = f.lightPosition[2] - camera.position[2];
    const platform::SineCosine pitch = platform::SinCos(camera.pitch);
    const platform::SineCosine yaw = platform::SinCos(camera.yaw);
    const platform::SineCosine roll = platform::SinCos(camera.roll);
    const float x1 = yaw.cosine * dx - yaw.sine * dz;
    const float z1 = yaw.sine * dx + yaw.cosine * dz;
    const float y2 = pitch.cosine * dy + pitch.sine * z1;
    const float depth = pitch.cosine * z1 - pitch.sine * dy;
    const float viewX = roll.cosine * x1 + roll.sine * y2;
    const float viewY = roll.cosine * y2 - roll.sine * x1;

    // Projection.
    const float invDepth = 1.0f / depth;
    // A depth of zero makes these infinite or NaN, and the border tests below then fail.
    const float screenX = viewX * invDepth * focal + centreX;
    const float screenY = centreY - viewY * invDepth * focal;

    // Ray end and id list: the length in double, which holds the square of any float; a light
    // at the camera has no direction, and its ray ends where it starts.
    const char* const model = "model";
    const int32_t modelId = host.LookupId(model, model);
    const double lengthSquared =
        static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz;
    const double s = lengthSquared == 0.0 ? 0.0 : kRayLength / platform::Sqrt(lengthSquared);
    const float from[3] = {camera.position[0], camera.position[1], camera.position[2]};
    const float to[3] = {camera.position[0] + static_cast<float>(static_cast<double>(dx) * s),
                         camera.position[1] + static_cast<float>(static_cast<double>(dy) * s),
                         camera.position[2] + static_cast<float>(static_cast<double>(dz) * s)};
    const int32_t ids[2] = {modelId, -1};

    // Visibility, in order, stopping at the first test that fails.
    bool visible = f.lightPosition[1] >= 0.0f;
    visible = visible && depth >= 0.0f;
    visible = visible && width > 0 && height > 0;
    visible = visible && screenX >= 0.0f;
    visible = visible && screenX <= static_cast<float>(width);
    visible = visible && screenY >= 0.0f;
    visible = visible && screenY <= static_cast<float>(height);
    if (visible) {
        float scratch = 0.0f;
        float scratchPoint[3] = {0.0f, 0.0f, 0.0f};
        visible = renderer.RayTest(from, to, &scratch, &scratch, &scratch, scratchPoint, 0, ids) > kClearView;
    }

    // Fade and draw position.
    if (visible) {
        // With a time step of 0.1 each visible frame adds 0.3, so a full fade-in takes four
        // frames, the last cut from 1.2 to 1.
        f.fade = f.fade + f.timeStep * kFadeRate;
        if (f.fade > 1.0f) f.fade = 1.0f;
        f.lastScreenPosition[0] = screenX;
        f.lastScreenPosition[1] = screenY;
        f.sunVisible = 1;
    } else {
        f.fade = f.fade - f.timeStep * kFadeRate;
        if (f.fade < 0.0f) f.fade = 0.0f;
        f.sunVisible = 0;
    }
    const float drawX = f.lastScreenPosition[0];
    const float drawY = f.lastScreenPosition[1];

    // Goes out even when nothing will be drawn. It passes the address of the field, so sunVisible
    // must be set first.
    host.SendEntityMessage(MSG_SUN_VISIBLE, f.meteoId, 0, "l", &f.sunVisible);

    f.alpha = f.intensity * f.fade;
    // The clamp leaves a finished fade-out at exactly 0, so this equality catches it before any
    // render state is touched.
    if (f.alpha == 0.0f) return 1;

    // The drawing pass.
    f.screenCentre[0] = centreX;
    f.screenCentre[1] = centreY;
    // Runs from the view's centre to the draw position: an axisPosition of 0 lies on the centre, 1
    // on the light, and a negative one on the opposite side.
    f.axis[0] = drawX - f.screenCentre[0];
    f.axis[1] = drawY - f.screenCentre[1];
    uint32_t saved[kFlareStateCount];
    for (int32_t i = 0; i < kFlareStateCount; ++i) {
        // Filled with the default first, so the restore has a value even if the renderer writes
        // none.
        saved[i] = Direct3DDefault(kFlareRenderStates[i].state);
        renderer.GetRenderState(kFlareRenderStates[i].state, &saved[i]);
    }
    for (const FlareRenderState& s : kFlareRenderStates) renderer.SetRenderState(s.state, s.value);
    for (const FlareElement& e : f.elements) {
        const float ex = f.screenCentre[0] + e.axisPosition * f.axis[0];
        const float ey = f.screenCentre[1] + e.axisPosition * f.axis[1];
        const float side = static_cast<float>(width) * e.relativeSize;
        // The fraction is cut off, not rounded: red 255 at alpha 0.5 gives 127, and with g at 64
        // and b at 0 the colour is 0x7f4000.
        const int32_t r = platform::TruncateToInt32(e.red * f.alpha);
        const int32_t g = platform::TruncateToInt32(e.green * f.alpha);
        const int32_t b = platform::TruncateToInt32(e.blue * f.alpha);
        const uint32_t colour =
            static_cast<uint32_t>(r) * 65536u + static_cast<uint32_t>(g) * 256u + static_cast<uint32_t>(b);
        ReferenceDrawSprite(renderer, camera, platform::TruncateToInt32(ex), platform::TruncateToInt32(ey),
                            platform::TruncateToInt32(side), colour, f.textures[e.textureIndex]);
    }
    for (int32_t i = 0; i < kFlareStateCount; ++i) renderer.SetRenderState(kFlareRenderStates[i].state, saved[i]);
    return 1;
}
