/*
 * Describes a small world and draws it as untextured triangles: sky, sun disc, ground, boxes and a
 * caption. Project takes a world offset to the screen and DirectionAtScreen goes back, so both
 * must keep the same rotations and focal length. Drawing relies on the depth, blending and fog
 * states of SetHostStates. OcclusionRatio tests the same boxes that DrawWorld draws, so what
 * blocks a line to the sun is also what the picture shows.
 */
#include "tools/lib/preview_world/preview_scene.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixel position, with depth as the distance along the view axis, negative behind the camera.
struct ScreenPoint {
    float x, y, depth;
};

// Leaves the top byte zero for Vertex to fill with alpha; the channels must be 0 to 255, as
// nothing clamps them.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>((r << 16) | (g << 8) | b); }

// World to screen with the camera record's conventions: yaw about y, then pitch about x, then
// roll about the view axis; screen y downwards.
ScreenPoint Project(const Camera& camera, const double d[3]) {
    const double cP = std::cos(camera.pitch), sP = std::sin(camera.pitch);
    const double cY = std::cos(camera.yaw), sY = std::sin(camera.yaw);
    const double cR = std::cos(camera.roll), sR = std::sin(camera.roll);
    const double x1 = cY * d[0] - sY * d[2], z1 = sY * d[0] + cY * d[2];
    // A positive pitch raises what lies ahead on the screen, so the camera looks down; a negative
    // one looks up.
    const double y2 = cP * d[1] + sP * z1, depth = cP * z1 - sP * d[1];
    const double viewX = cR * x1 + sR * y2, viewY = cR * y2 - sR * x1;
    const double width = camera.viewportRight - camera.viewportLeft;
    const double height = camera.viewportBottom - camera.viewportTop;
    // Also used for the height, so that pixels stay square. With a scale of 1 and 640 pixels it is
    // 320, and a point with viewX equal to depth lands on the right edge.
    const double focal = camera.projectionScale * width * 0.5;
    // Divides without testing depth; a point behind the camera still gets an x and y, so callers
    // must look at the depth.
    return {static_cast<float>(viewX / depth * focal + width / 2),
            static_cast<float>(height / 2 - viewY / depth * focal), static_cast<float>(depth)};
}

ScreenPoint ProjectWorld(const Camera& camera, const float p[3]) {
    const double d[3] = {p[0] - camera.position[0], p[1] - camera.position[1], p[2] - camera.position[2]};
    return Project(camera, d);
}

constexpr uint32_t kOpaque = 0xff;
// The caption bar lets some of the picture through.
constexpr uint32_t kCaptionBarAlpha = 0xc0;

// Takes positions already in pixels, hence the fixed 1.0. The fog factor sits in the top byte of
// the second colour, where 255 means no fog and 0 fog alone.
ScreenVertex Vertex(float x, float y, float z, uint32_t colour, uint8_t fog, uint32_t alpha = kOpaque) {
    return {x, y, z, 1.0f, alpha << 24 | colour, static_cast<uint32_t>(fog) << 24, 0.0f, 0.0f};
}

// Two triangles, each wound clockwise on the screen whatever the order of the corners, so that
// the host's own drawing shows under the device's default culling, as the flare's does.
void Quad(SceneRenderer& r, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
          const ScreenVertex& d) {
    // Twice the signed area of a, b, c, positive for clockwise as y runs down: (0,0), (10,0),
    // (10,10) give 100 and keep their order. A negative value exchanges b and d. The corners must
    // follow the outline, since both triangles share the edge from a to c.
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const ScreenVertex first[3] = {a, turn >= 0.0f ? b : d, c};
    const ScreenVertex second[3] = {a, c, turn >= 0.0f ? d : b};
    r.DrawTriangle(first, SceneRenderer::kNoTexture);
    r.DrawTriangle(second, SceneRenderer::kNoTexture);
}

void DrawBox(SceneRenderer& r, const Camera& camera, const Occluder& box) {
    ScreenPoint corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the upper x, y and z, so corner 5 has the upper x, lower y
        // and upper z.
        const float p[3] = {(i & 1) ? box.max[0] : box.min[0], (i & 2) ? box.max[1] : box.min[1],
                            (i & 4) ? box.max[2] : box.min[2]};
        corners[i] = ProjectWorld(camera, p);
        // Tested for all corners before any face is drawn, so a box this near is left out whole
        // and the projection needs no clipping.
        if (corners[i].depth <= 1.0f) {
            return;  // the host keeps its buildings in front of the camera
        }
    }
    // Faces as corner indexes, each with its own shade.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    static const int shades[6] = {70, 55, 40, 90, 62, 62};
    // All six faces are drawn, unsorted and none culled, so the depth test has to sort out the
    // near ones.
    for (int f = 0; f < 6; ++f) {
        const int s = shades[f];
        const uint32_t colour = Rgb(s, s, s + 12);
        ScreenVertex v[4];
        for (int k = 0; k < 4; ++k) {
            // A depth of 100 gives 0.5 + 0.45 * 0.5 = 0.725, and far points approach 0.95, still
            // in front of the ground's 0.99.
            const ScreenPoint& p = corners[faces[f][k]];
            // Nearer points get smaller depth values; all of them lie behind the flare's 0.5.
            v[k] = Vertex(p.x, p.y, 0.5f + 0.45f * p.depth / (p.depth + 100.0f), colour, 215);
        }
        Quad(r, v[0], v[1], v[2], v[3]);
    }
}

void DrawSunDisc(SceneRenderer& r, const Camera& camera, const float sun[3]) {
    const ScreenPoint centre = ProjectWorld(camera, sun);
    // Written as a negation so that a NaN depth is turned away too.
    if (!(centre.depth > 0.0f) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
        return;
    }
    const float radius = 0.022f * static_cast<float>(camera.viewportRight - camera.viewportLeft);
    const int segments = 32;
    // Depth 0.999 puts the disc between the sky at 0.9995 and the ground at 0.99, so ground and
    // boxes can cover it.
    const ScreenVertex middle = Vertex(centre.x, centre.y, 0.999f, Rgb(255, 253, 240), 255);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / segments;
        // The same formula as the next segment's a0, so neighbouring triangles meet without a gap.
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / segments;
        const ScreenVertex triangle[3] = {
            middle,
            Vertex(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0), 0.999f, Rgb(255, 236, 190), 255),
            Vertex(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1), 0.999f, Rgb(255, 236, 190),
                   255)};
        r.DrawTriangle(triangle, SceneRenderer::kNoTexture);
    }
}

}  // namespace

PreviewScene DefaultScene() {
    PreviewScene scene;
    scene.occluders.push_back({{25.0f, 0.0f, 300.0f}, {85.0f, 125.0f, 330.0f}});     // a tower right of centre
    scene.occluders.push_back({{-230.0f, 0.0f, 260.0f}, {-120.0f, 34.0f, 300.0f}});  // a low hall on the left
    return scene;
}

// Azimuth 0 at elevation 0 points along +z, and a growing azimuth turns towards +x. The place is
// measured from the world's origin, not from the camera.
void SunPosition(const PreviewScene& scene, SkyDirection d, float position[3]) {
    position[0] = scene.sunDistance * std::cos(d.elevation) * std::sin(d.azimuth);
    position[1] = scene.sunDistance * std::sin(d.elevation);
    position[2] = scene.sunDistance * std::cos(d.elevation) * std::cos(d.azimuth);
}

// The inverse of Project for directions: it builds a view ray through the pixel and turns it back
// into the world.
SkyDirection DirectionAtScreen(const Camera& camera, float x, float y) {
    const double width = camera.viewportRight - camera.viewportLeft;
    const double height = camera.viewportBottom - camera.viewportTop;
    const double focal = camera.projectionScale * width * 0.5;
    // Any positive depth would give the same direction. With a focal length of 320 on a width of
    // 640, x = 480 gives viewX = 0.5.
    const double viewX = (x - width / 2) / focal, viewY = (height / 2 - y) / focal, depth = 1.0;
    // Undo roll, then pitch, then yaw.
    const double cR = std::cos(camera.roll), sR = std::sin(camera.roll);
    const double x1 = cR * viewX - sR * viewY, y2 = sR * viewX + cR * viewY;
    const double cP = std::cos(camera.pitch), sP = std::sin(camera.pitch);
    const double dy = cP * y2 - sP * depth, z1 = sP * y2 + cP * depth;
    const double cY = std::cos(camera.yaw), sY = std::sin(camera.yaw);
    const double dx = cY * x1 + sY * z1, dz = -sY * x1 + cY * z1;
    // Measuring elevation against the horizontal length keeps it between straight down and
    // straight up.
    return {static_cast<float>(std::atan2(dx, dz)), static_cast<float>(std::atan2(dy, std::sqrt(dx * dx + dz * dz)))};
}

// Returns how far along the line from `from` to `to` the first box is met, as a share of its
// length, or 2 when none is. It narrows one interval per box, axis by axis: going from z = 0 to
// 600, a box from 300 to 330 leaves 0.5 to 0.55, and the answer is 0.5 if x and y overlap there
// too. Starting inside a box gives 0.
float OcclusionRatio(const PreviewScene& scene, const float from[3], const float to[3]) {
    float nearest = 2.0f;
    for (const Occluder& box : scene.occluders) {
        // Starting from 0 to 1 limits the test to the stretch between the points; a box behind or
        // beyond it ends with enter above leave.
        float enter = 0.0f, leave = 1.0f;
        bool hit = true;
        for (int axis = 0; axis < 3 && hit; ++axis) {
            const float d = to[axis] - from[axis];
            // A line parallel to this pair of sides would divide by almost zero; it either runs
            // between them all the way or misses the box.
            if (std::fabs(d) < 1e-12f) {
                hit = from[axis] >= box.min[axis] && from[axis] <= box.max[axis];
                continue;
            }
            float t0 = (box.min[axis] - from[axis]) / d, t1 = (box.max[axis] - from[axis]) / d;
            // Travelling towards lower coordinates meets the upper side first.
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            hit = enter <= leave;
        }
        if (hit) {
            nearest = std::min(nearest, enter);
        }
    }
    return nearest;
}

// Fog is switched on here, so the fog byte given to Vertex takes effect until a caller turns it
// off.
void SetHostStates(SceneRenderer& r) {
    r.SetRenderState(RS_ZENABLE, 1);
    r.SetRenderState(RS_ZWRITEENABLE, 1);
    // Blending by the vertices' alpha: the world is opaque, the caption bar translucent.
    r.SetRenderState(RS_ALPHABLENDENABLE, 1);
    r.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    r.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    r.SetRenderState(RS_FOGENABLE, 1);
    r.SetRenderState(RS_FOGCOLOR, Rgb(196, 206, 214));
}

void DrawWorld(SceneRenderer& r, const Camera& camera, const PreviewScene& scene, const float sun[3]) {
    const float width = static_cast<float>(camera.viewportRight - camera.viewportLeft);
    const float height = static_cast<float>(camera.viewportBottom - camera.viewportTop);
    // A level direction, so its projection is the horizon, which moves with the pitch. At pitch
    // -0.12 without roll and a focal length of 320, it lies about 39 pixels below the middle.
    const double ahead[3] = {std::sin(camera.yaw), 0.0, std::cos(camera.yaw)};
    // Clamped so that a horizon outside the picture shrinks the sky or the ground to nothing
    // instead of turning it over.
    const float horizon = std::clamp(Project(camera, ahead).y, 0.0f, height);

    Quad(r, Vertex(0, 0, 0.9995f, Rgb(38, 78, 158), 255), Vertex(width, 0, 0.9995f, Rgb(38, 78, 158), 255),
         Vertex(width, horizon, 0.9995f, Rgb(168, 198, 228), 255),
         Vertex(0, horizon, 0.9995f, Rgb(168, 198, 228), 255));
    DrawSunDisc(r, camera, sun);
    // Fog 90 at the horizon leaves about 35% of the ground's own colour there, and 255 at the
    // bottom edge leaves all of it.
    Quad(r, Vertex(0, horizon, 0.99f, Rgb(92, 108, 76), 90), Vertex(width, horizon, 0.99f, Rgb(92, 108, 76), 90),
         Vertex(width, height, 0.99f, Rgb(46, 64, 38), 255), Vertex(0, height, 0.99f, Rgb(46, 64, 38), 255));
    for (const Occluder& box : scene.occluders) {
        DrawBox(r, camera, box);
    }
}

void DrawCaption(SceneRenderer& r, const Camera& camera, const char* text) {
    const float width = static_cast<float>(camera.viewportRight - camera.viewportLeft);
    const float height = static_cast<float>(camera.viewportBottom - camera.viewportTop);
    const float bar = static_cast<float>(kCaptionBarHeight);
    const uint32_t colour = Rgb(18, 20, 28);
    // Depth 0.6 lies in front of sky, sun and ground, and of box points more than about 29 units
    // away.
    Quad(r, Vertex(0, height - bar, 0.6f, colour, 255, kCaptionBarAlpha),
         Vertex(width, height - bar, 0.6f, colour, 255, kCaptionBarAlpha),
         Vertex(width, height, 0.6f, colour, 255, kCaptionBarAlpha),
         Vertex(0, height, 0.6f, colour, 255, kCaptionBarAlpha));
    // Has the same depth as the bar, so it must be drawn after it and needs a depth test that lets
    // equal values pass.
    DrawText(r, 6.0f, height - bar + 4.0f, 1.0f, text, Rgb(225, 228, 235));
}

// Lays the text out at the origin, then scales and shifts each corner. The static buffer is shared
// by all calls, so two must not run at once. At 64 bytes a quad it holds 937, and the font code
// drops what does not fit.
void DrawText(SceneRenderer& r, float x, float y, float scale, const char* text, uint32_t colour) {
    static char buffer[60000];
    const int quads = stb_easy_font_print(0.0f, 0.0f, const_cast<char*>(text), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    // A font vertex is three floats and four colour bytes, as wide as four floats; only x and y
    // are used, and four vertices make the step of 16 below.
    auto corner = [&](int k) { return Vertex(x + v[4 * k] * scale, y + v[4 * k + 1] * scale, 0.6f, colour, 255); };
    for (int q = 0; q < quads; ++q, v += 16) {
        Quad(r, corner(0), corner(1), corner(2), corner(3));
    }
}
