/*
 * Calls DrawSprite on a flare attached to a fake host and checks the triangles that the host's
 * renderer recorded. A sprite is a square given by centre and size, drawn as two triangles that
 * share a diagonal. The tests cover how the viewport cuts the square and its texture together, the
 * fields each vertex carries, the value returned, and squares or views without area.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/attached_flare.h"
#include "tools/lib/thread_state/host_mxcsr.h"

namespace {

// One corner as the triangles show it: position and texture coordinates.
struct Corner {
    // u and v run from 0 to 1 across the uncut sprite.
    float x, y, u, v;
};

// x and y are the centre and size is the full side: 320 with size 64 spans 288 to 352.
struct SpriteCase {
    const char* name;
    int32_t x, y, size;
    // top-left, top-right, bottom-right, bottom-left after clipping
    std::array<Corner, 4> corners;
};

// The triangles are (top-left, bottom-right, bottom-left) then (top-left, top-right,
// bottom-right); the corners are read back from them.
std::array<Corner, 4> CornersOf(const std::vector<FakeRenderer::Triangle>& triangles) {
    // The second triangle gives three corners in order and the first adds bottom-left. Both
    // triangles must exist, which the caller asserts beforehand.
    auto corner = [](const ScreenVertex& v) { return Corner{v.x, v.y, v.u, v.v}; };
    return {corner(triangles[1].vertices[0]), corner(triangles[1].vertices[1]), corner(triangles[1].vertices[2]),
            corner(triangles[0].vertices[2])};
}

TEST(DrawSprite, ClipsToTheViewportKeepingTheTextureInPlace) {
    // A square of 64 centred on 10 starts at -22, so the cut takes 22 of its 64 pixels, and the
    // texture starts at 22/64.
    const float k22 = 22.0f / 64.0f;
    // With size 1000 the square starts at -180, -260, so u runs from 180/1000 = 0.18 to (180 +
    // 640)/1000 = 0.82. A square wholly outside is still drawn, turned inside out: at -500 the
    // left edge moves from -532 to 0 while the right stays at -468, and u on the left becomes
    // 532/64.
    const SpriteCase cases[] = {
        {"unclipped", 320, 240, 64, {{{288, 208, 0, 0}, {352, 208, 1, 0}, {352, 272, 1, 1}, {288, 272, 0, 1}}}},
        {"left edge", 10, 240, 64, {{{0, 208, k22, 0}, {42, 208, 1, 0}, {42, 272, 1, 1}, {0, 272, k22, 1}}}},
        {"top edge", 320, 10, 64, {{{288, 0, 0, k22}, {352, 0, 1, k22}, {352, 42, 1, 1}, {288, 42, 0, 1}}}},
        {"right edge",
         630,
         240,
         64,
         {{{598, 208, 0, 0}, {640, 208, 42.0f / 64, 0}, {640, 272, 42.0f / 64, 1}, {598, 272, 0, 1}}}},
        {"bottom edge",
         320,
         470,
         64,
         {{{288, 438, 0, 0}, {352, 438, 1, 0}, {352, 480, 1, 42.0f / 64}, {288, 480, 0, 42.0f / 64}}}},
        {"edges exactly on the origin border",
         32,
         32,
         64,
         {{{0, 0, 0, 0}, {64, 0, 1, 0}, {64, 64, 1, 1}, {0, 64, 0, 1}}}},
        {"edges exactly on the far border",
         608,
         448,
         64,
         {{{576, 416, 0, 0}, {640, 416, 1, 0}, {640, 480, 1, 1}, {576, 480, 0, 1}}}},
        {"all four edges",
         320,
         240,
         1000,
         {{{0, 0, 0.18f, 0.26f}, {640, 0, 0.82f, 0.26f}, {640, 480, 0.82f, 0.74f}, {0, 480, 0.18f, 0.74f}}}},
        {"wholly outside above left",
         -500,
         -500,
         64,
         {{{0, 0, 532.0f / 64, 532.0f / 64},
           {-468, 0, 1, 532.0f / 64},
           {-468, -468, 1, 1},
           {0, -468, 532.0f / 64, 1}}}},
        {"wholly outside below right",
         1000,
         1000,
         64,
         {{{968, 968, 0, 0},
           {640, 968, -328.0f / 64, 0},
           {640, 480, -328.0f / 64, -488.0f / 64},
           {968, 480, 0, -488.0f / 64}}}},
    };
    for (const SpriteCase& c : cases) {
        AttachedFlare f;
        f.flare.DrawSprite(c.x, c.y, c.size, 0x00123456u, 77);
        ASSERT_EQ(f.host.renderer.triangles.size(), 2u) << c.name;
        const std::array<Corner, 4> got = CornersOf(f.host.renderer.triangles);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.corners[i].x) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(got[i].y, c.corners[i].y) << c.name << " corner " << i;
            // Texture coordinates come from a division, so they get a small absolute tolerance.
            EXPECT_NEAR(got[i].u, c.corners[i].u, 1e-6f) << c.name << " corner " << i;
            EXPECT_NEAR(got[i].v, c.corners[i].v, 1e-6f) << c.name << " corner " << i;
        }
    }
}

TEST(DrawSprite, TrianglesShareCornersAndCarryTheFixedFields) {
    AttachedFlare f;
    f.flare.DrawSprite(320, 240, 64, 0x00abcdefu, 77);
    const auto& t = f.host.renderer.triangles;
    ASSERT_EQ(t.size(), 2u);
    // Compares whole vertices byte by byte, colours included: the shared diagonal must have
    // identical ends in both triangles, or a seam could show.
    auto same = [](const ScreenVertex& a, const ScreenVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    EXPECT_TRUE(same(t[0].vertices[0], t[1].vertices[0])) << "top-left starts both";
    EXPECT_TRUE(same(t[0].vertices[1], t[1].vertices[2])) << "bottom-right in both";
    for (const auto& triangle : t) {
        EXPECT_EQ(triangle.texture, 77);
        for (const ScreenVertex& v : triangle.vertices) {
            EXPECT_EQ(v.z, 0.5f);
            EXPECT_EQ(v.rhw, 0.5f);
            EXPECT_EQ(v.diffuse, 0x00abcdefu);
            EXPECT_EQ(v.specular, 0xff000000u);
        }
    }
}

TEST(DrawSprite, ViewportOffsetIsNotAdded) {
    AttachedFlare atOrigin;
    AttachedFlare offset;
    // 690 - 50 = 640 and 540 - 60 = 480, so this view has the size that the clipping cases expect
    // of the default one, and only the origin differs.
    offset.SetViewport(50, 60, 690, 540);
    // Cut at the left, not cut, and cut at the right; y = 470 adds a cut at the bottom to all
    // three.
    for (int32_t x : {10, 320, 630}) {
        atOrigin.flare.DrawSprite(x, 470, 64, 0, 1);
        offset.flare.DrawSprite(x, 470, 64, 0, 1);
    }
    const auto& a = atOrigin.host.renderer.triangles;
    const auto& b = offset.host.renderer.triangles;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]), 0);
}

TEST(DrawSprite, SizeZeroStillDrawsAndTheSecondResultIsAnswered) {
    AttachedFlare f;
    // Two different results show which triangle's answer is returned: 9 is the second's.
    f.host.renderer.drawResults = {5, 9};
    EXPECT_EQ(f.flare.DrawSprite(320, 240, 0, 0, 1), 9);
    EXPECT_EQ(f.flare.DrawSprite(-10, 500, 0, 0, 1), 9) << "a clipped empty square";
    // Two triangles for each of the two sprites: an empty square is not skipped.
    EXPECT_EQ(f.host.renderer.triangles.size(), 4u);
}

// Squares without area, or in views without area, cut on any side: the texture coordinates
// are finite, and a host thread that traps invalid operations and division by zero gets its
// MXCSR back as it was, with no flag of the cut's quotients.
TEST(DrawSprite, SquaresWithoutAreaGetFiniteTextureCoordinates) {
    // The MXCSR default 0x1f80 masks every exception; without 0x80 (invalid operation) and 0x200
    // (division by zero) it is 0x1d00, and those two trap. The flag bits start at zero.
    constexpr uint32_t kTrapsInvalidAndDivideByZero = 0x1d00u;
    // Left, top, right, bottom: a normal view, one without area, one of a single pixel, a small
    // one off the origin, and one whose right and bottom lie before its left and top.
    const int32_t viewports[][4] = {{0, 0, 640, 480}, {0, 0, 0, 0}, {0, 0, 1, 1}, {5, 5, 7, 6}, {0, 0, -640, -480}};
    const int32_t centres[][2] = {{-10, 240}, {700, 240}, {320, -10}, {320, 500}, {-10, -10},
                                  {700, 500}, {0, 0},     {1, 1},     {2, 0}};
    for (const auto& v : viewports) {
        for (const auto& c : centres) {
            // Size 0 would make the texture quotient divide by zero, and -64 swaps the square's
            // edges.
            for (int32_t size : {0, 1, 64, -64, 2000}) {
                AttachedFlare f;
                f.SetViewport(v[0], v[1], v[2], v[3]);
                uint32_t after;
                {
                    ScopedMxcsr thread(kTrapsInvalidAndDivideByZero);
                    f.flare.DrawSprite(c[0], c[1], size, 0x102030, 1);
                    // Read inside the scope, while the register is as DrawSprite left it; the
                    // checks come after the scope, so they do not run with traps on.
                    after = platform::ReadMxcsr();
                }
                // Exception flags stay set until cleared, so equality also shows that no flag was
                // left behind.
                EXPECT_EQ(after, kTrapsInvalidAndDivideByZero) << "size " << size;
                ASSERT_EQ(f.host.renderer.triangles.size(), 2u);
                for (const auto& t : f.host.renderer.triangles) {
                    for (const ScreenVertex& vertex : t.vertices) {
                        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.u) &&
                                    std::isfinite(vertex.v))
                            << "size " << size << " at " << c[0] << "," << c[1] << " in " << v[2] << "x" << v[3];
                    }
                }
            }
        }
    }
}

}  // namespace
