#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/attached_flare.h"
#include "tests/reference/checked_frame.h"
#include "tests/reference/reference_render.h"

// The module against the plain form where the arithmetic is delicate: edges on the border and a
// pixel either side, squares larger than the view, sizes of zero and below, the range above
// 2^24 where floats stop being whole, and views that do not start at the origin.
namespace {

constexpr int32_t k2To24 = 16777216;

struct View {
    int32_t left, top, right, bottom;
};

const View kViews[] = {
    {0, 0, 640, 480}, {50, 60, 690, 540}, {-300, -200, 340, 280}, {0, 0, 1, 1},          {0, 0, 2, 1},
    {0, 0, 0, 0},     {0, 0, 199, 100},   {0, 0, k2To24, k2To24}, {0, 0, k2To24 + 3, 7}, {0, 0, -640, -480},
};

TEST(Reference, SpritesAtTheBordersAndBeyond) {
    const int32_t sizes[] = {64, 65, 0, 1, -1, -64, 1000, 2000000, k2To24 + 1};
    for (const View& view : kViews) {
        const int32_t w = view.right - view.left, h = view.bottom - view.top;
        // Centres that put an edge on a border, a pixel over or under it, or far beyond.
        const int32_t xs[] = {32, 31, 33, w - 32, w - 31, w - 33, w / 2, -500, w + 500, k2To24 + 1, -k2To24 - 3};
        const int32_t ys[] = {32, 31, 33, h - 32, h - 33, h / 2, -500, h + 500, k2To24 - 1};
        for (int32_t size : sizes) {
            for (int32_t x : xs) {
                for (int32_t y : ys) {
                    AttachedFlare f;
                    f.SetViewport(view.left, view.top, view.right, view.bottom);
                    f.host.renderer.drawResults = {5, 9};
                    FakeRenderer plain;
                    plain.drawResults = {5, 9};
                    ASSERT_EQ(f.flare.DrawSprite(x, y, size, 0x00123456, 7),
                              ReferenceDrawSprite(plain, f.host.camera, x, y, size, 0x00123456, 7));
                    const auto& got = f.host.renderer.triangles;
                    ASSERT_EQ(got.size(), 2u);
                    ASSERT_EQ(plain.triangles.size(), 2u);
                    for (int t = 0; t < 2; ++t) {
                        ASSERT_EQ(std::memcmp(&got[t], &plain.triangles[t], sizeof got[t]), 0)
                            << "triangle " << t << " of size " << size << " at " << x << "," << y << " in " << w << "x"
                            << h;
                    }
                }
            }
        }
    }
}

// Whole frames, drawn from awkward draw positions while the flare fades out there.
TEST(Reference, FramesFromAwkwardDrawPositions) {
    const float positions[][2] = {{0, 0},           {640, 480},      {320, 240},
                                  {-0.7f, 50},      {1e9f, -1e9f},   {16777217.0f, 3.5f},
                                  {639.5f, 479.5f}, {-1e30f, 1e30f}, {100.25f, 0.75f}};
    for (const View& view : kViews) {
        for (const auto& p : positions) {
            for (float fade : {1.0f, 0.31f}) {
                AttachedFlare f;
                f.SetViewport(view.left, view.top, view.right, view.bottom);
                f.SetLight(0.0f, 0.0f, -100.0f);  // behind the camera: the flare fades out where it was
                f.flare.fade = fade;
                f.flare.lastScreenPosition[0] = p[0];
                f.flare.lastScreenPosition[1] = p[1];
                f.flare.SetTimeStep(16);
                f.host.renderer.states = {{27, 3}, {19, 4}, {20, 5}, {14, 6}, {28, 7}};
                int32_t result = 0;
                const std::string difference = CheckFrameAgainstReference(f.flare, result);
                EXPECT_EQ(difference, "") << "draw position " << p[0] << "," << p[1] << " in " << view.right - view.left
                                          << "x" << view.bottom - view.top;
                EXPECT_EQ(f.host.renderer.triangles.size(), 34u);
            }
        }
    }
}

// Visible lights on the edges of the view and a pixel past them, for every view.
TEST(Reference, FramesWithTheLightOnTheEdges) {
    const float lights[][3] = {{100, 0, 100}, {100.003f, 0, 100}, {-100, 0, 100},
                               {0, 75, 100},  {0, 75.003f, 100},  {0, 0, 100},
                               {0, 0, 0},     {3e38f, 10, 1e38f}, {5e37f, 0, 1e38f}};
    for (const View& view : kViews) {
        for (const auto& light : lights) {
            AttachedFlare f;
            f.SetViewport(view.left, view.top, view.right, view.bottom);
            f.SetLight(light[0], light[1], light[2]);
            f.flare.SetTimeStep(100);
            for (int frame = 0; frame < 3; ++frame) {
                int32_t result = 0;
                EXPECT_EQ(CheckFrameAgainstReference(f.flare, result), "") << light[0] << "," << light[1];
            }
        }
    }
}

// A host that changes the viewport in the middle of the drawing pass, once or more, and back:
// each square is cut to the viewport as it is at its turn, by the module as by the plain form.
TEST(Reference, ViewportChangedByTheRendererInTheMiddleOfThePass) {
    struct Change {
        size_t afterTriangles;
        View view;
    };
    const View smaller = {0, 0, 300, 200}, original = {0, 0, 640, 480}, moved = {10, 20, 200, 150};
    const std::vector<std::vector<Change>> passes = {
        {{1, smaller}},
        {{10, smaller}},
        {{11, smaller}},
        {{33, smaller}},
        {{4, smaller}, {20, original}},
        {{6, smaller}, {14, moved}},
        {{2, moved}, {3, smaller}, {30, original}},
    };
    for (const std::vector<Change>& changes : passes) {
        AttachedFlare module, plain;
        for (AttachedFlare* f : {&module, &plain}) {
            f->SetLight(-98.4375f, 73.4375f, 100.0f);  // near a corner: squares are cut
            f->flare.SetTimeStep(100);
            f->flare.Render(0, 0);
            f->host.ClearCalls();
            AttachedFlare& flare = *f;
            flare.host.renderer.onCall = [&flare, &changes](const char* operation) {
                if (std::strcmp(operation, "DrawTriangle") != 0) return;
                for (const Change& c : changes) {
                    if (flare.host.renderer.triangles.size() == c.afterTriangles) {
                        flare.SetViewport(c.view.left, c.view.top, c.view.right, c.view.bottom);
                    }
                }
            };
        }
        module.flare.Render(0, 0);
        ReferenceRender(plain.flare);
        const auto& got = module.host.renderer.triangles;
        const auto& want = plain.host.renderer.triangles;
        const std::string name = "a pass changed after triangle " + std::to_string(changes[0].afterTriangles) +
                                 " and " + std::to_string(changes.size() - 1) + " more times";
        ASSERT_EQ(got.size(), 34u) << name;
        ASSERT_EQ(want.size(), 34u) << name;
        for (size_t t = 0; t < got.size(); ++t) {
            EXPECT_EQ(std::memcmp(&got[t], &want[t], sizeof got[t]), 0) << "triangle " << t << ", " << name;
        }
    }
}

}  // namespace
