/*
 * Checks the pass that draws the flare's seventeen squares along the axis through the view's
 * centre. The first test compares its triangles with those of DrawSprite called on a table of
 * known figures, so placing, size, colour, texture and order are tested apart from the cutting.
 * The others take a draw position at the centre, where the axis shrinks to a point, and a viewport
 * so narrow that a side becomes 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "flare/viewport.h"
#include "tests/attached_flare.h"

namespace {

struct SpriteCall {
    int32_t x, y, size;
    uint32_t colour;
    int32_t textureIndex;
};

// Viewport (0, 0, 1024, 768), draw position (900, 100), alpha 0.5.
const SpriteCall kExampleFrame[] = {
    {1094, -42, 358, 0x1E1414, 2}, {1016, 14, 41, 0x23190C, 3}, {900, 100, 204, 0x3C1414, 2},
    {900, 100, 102, 0x3C140A, 3},  {900, 100, 40, 0x323232, 2}, {709, 239, 25, 0x050510, 0},
    {686, 256, 61, 0x050510, 0},   {671, 267, 30, 0x050510, 0}, {589, 327, 20, 0x1E0A05, 0},
    {515, 381, 5, 0x2D6950, 2},    {407, 460, 10, 0x2D6950, 2}, {352, 500, 71, 0x1E0A05, 1},
    {337, 511, 122, 0x1E0A05, 0},  {329, 517, 20, 0x1E0A05, 1}, {259, 568, 30, 0x141440, 2},
    {252, 574, 40, 0x0A0A20, 0},   {3, 756, 194, 0x280C05, 3},
};

TEST(DrawingPass, LaysOutTheSeventeenElementsOfTheExampleFrame) {
    AttachedFlare f;
    f.SetViewport(0, 0, 1024, 768);
    f.flare.alpha = 0.5f;
    f.DrawElements(900.0f, 100.0f);
    EXPECT_EQ(f.flare.screenCentre[0], 512.0f);
    EXPECT_EQ(f.flare.screenCentre[1], 384.0f);
    // The axis runs from the centre to the draw position: 900 - 512 = 388 and 100 - 384 = -284.
    EXPECT_EQ(f.flare.axis[0], 388.0f);
    EXPECT_EQ(f.flare.axis[1], -284.0f);

    // Each element's triangles must be those of a sprite drawn from the row's figures.
    AttachedFlare expected;
    expected.SetViewport(0, 0, 1024, 768);
    for (const SpriteCall& row : kExampleFrame) {
        // The fixture's texture handles start at 100, so index 2 is handle 102.
        expected.flare.DrawSprite(row.x, row.y, row.size, row.colour, 100 + row.textureIndex);
    }
    const auto& got = f.host.renderer.triangles;
    const auto& want = expected.host.renderer.triangles;
    // Seventeen squares of two triangles each; triangles i and i + 1, for even i, belong to row i
    // / 2.
    ASSERT_EQ(got.size(), 34u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].texture, want[i].texture) << "row " << i / 2;
        EXPECT_EQ(std::memcmp(&got[i].vertices, &want[i].vertices, sizeof got[i].vertices), 0) << "row " << i / 2;
    }
}

// From the centre of the view the axis has no length: every square lies on its one point.
TEST(DrawingPass, ADrawPositionAtTheCentreCentresEverySquareThere) {
    AttachedFlare f;
    f.flare.alpha = 0.5f;
    f.DrawElements(320.0f, 240.0f);
    ASSERT_EQ(f.host.renderer.triangles.size(), 34u);
    for (const auto& t : f.host.renderer.triangles) {
        // Left plus right is twice the centre, 2 * 320. Cuts at 0 and 640 are symmetric about it
        // and keep the sum.
        EXPECT_FLOAT_EQ(t.vertices[0].x + t.vertices[1].x, 640.0f) << "centred on the axis's one point";
    }
}

TEST(DrawingPass, NarrowViewportsStillDrawEverySquare) {
    AttachedFlare f;
    f.SetViewport(0, 0, 199, 100);
    f.flare.alpha = 0.5f;
    f.DrawElements(-0.7f, 50.0f);
    ASSERT_EQ(f.host.renderer.triangles.size(), 34u);
    // Rows count from 0, so row 9 owns triangles 18 and 19.
    const auto& row9 = f.host.renderer.triangles[18].vertices;
    EXPECT_EQ(row9[0].x, row9[1].x) << "row 9's side truncates to 0";
    for (const auto& t : f.host.renderer.triangles) EXPECT_EQ(t.vertices[0].diffuse >> 24, 0u);
}

}  // namespace
