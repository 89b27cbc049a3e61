/*
 * Drives an attached flare frame by frame against the fake host and checks how its fade follows
 * the sun's visibility. A test places the light, sets the time step once, then calls Render; each
 * frame moves the fade by three times the step in seconds, up or down, and holds it within 0 to 1.
 */
#include <gtest/gtest.h>

#include "tests/attached_flare.h"

namespace {

// The sun is seen for five frames of 100 ms, then hidden behind something for five more.
TEST(Fade, RisesAndFallsAtThreePerSecondAndStaysAtTheLastVisiblePosition) {
    AttachedFlare f;
    f.SetLight(50.0f, 20.0f, 100.0f);  // on screen at (480, 176)
    f.flare.SetTimeStep(100);
    // 100 ms at three per second is 0.3 a frame; the fourth frame would reach 1.2 and is held at
    // 1.
    const float rising[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float expected : rising) {
        f.host.ClearCalls();
        f.flare.Render(0, 0);
        EXPECT_FLOAT_EQ(f.flare.fade, expected);
        EXPECT_FLOAT_EQ(f.flare.alpha, expected * 0.5f);
        EXPECT_EQ(f.flare.sunVisible, 1);
        EXPECT_EQ(f.host.renderer.triangles.size(), 34u);
    }
    EXPECT_EQ(f.flare.lastScreenPosition[0], 480.0f);
    EXPECT_EQ(f.flare.lastScreenPosition[1], 176.0f);

    // 0.5 counts as blocked, where the fake's default of 2.0 lets the sun be seen.
    f.host.renderer.rayResult = 0.5f;
    f.SetLight(-50.0f, 20.0f, 100.0f);  // it moves while hidden; the flare stays where it was
    const float falling[] = {0.7f, 0.4f, 0.1f, 0.0f, 0.0f};
    for (float expected : falling) {
        f.host.ClearCalls();
        f.flare.Render(0, 0);
        // Repeated subtraction leaves rounding error, so the tolerance is absolute.
        EXPECT_NEAR(f.flare.fade, expected, 1e-6f);
        EXPECT_EQ(f.flare.sunVisible, 0);
        EXPECT_EQ(f.host.renderer.triangles.size(), expected > 0.0f ? 34u : 0u);
        EXPECT_EQ(f.host.messages.size(), 1u);
    }
    EXPECT_EQ(f.flare.lastScreenPosition[0], 480.0f);
    EXPECT_EQ(f.flare.lastScreenPosition[1], 176.0f);
    // 480 - 320 and 176 - 240, measured from the viewport's centre. The moved light would have
    // given -160.
    EXPECT_EQ(f.flare.axis[0], 160.0f) << "the last drawn frame's axis from the last visible position";
    EXPECT_EQ(f.flare.axis[1], -64.0f);
}

TEST(Fade, DisablingKeepsTheFadeAndEnablingGoesOnFromIt) {
    AttachedFlare f;
    f.SetLight(0.0f, 0.0f, 100.0f);
    f.flare.SetTimeStep(100);
    f.flare.Render(0, 0);
    Message off = {0, MSG_ENABLE, 0, 0, 0};
    Message on = {0, MSG_ENABLE, 0, 0, 1};
    f.flare.OnMessage(&off);
    f.host.ClearCalls();
    EXPECT_EQ(f.flare.Render(0, 0), 0);
    EXPECT_EQ(f.host.CallCount(), 0u);
    f.flare.OnMessage(&on);
    // The time step is kept between frames, and the disabled frame did not fade.
    f.flare.Render(0, 0);
    EXPECT_FLOAT_EQ(f.flare.fade, 0.6f) << "two frames on one time step";
}

TEST(Fade, ALightNeverSeenDrawsNothing) {
    AttachedFlare f;
    f.SetLight(0.0f, 0.0f, -100.0f);
    f.flare.SetTimeStep(100);
    for (int frame = 0; frame < 3; ++frame) f.flare.Render(0, 0);
    EXPECT_EQ(f.host.messages.size(), 3u);
    for (const auto& m : f.host.messages) EXPECT_EQ(m.flagValue, 0);
    EXPECT_TRUE(f.host.renderer.triangles.empty());
    EXPECT_TRUE(f.host.renderer.stateCalls.empty());
}

TEST(Fade, HugeTimeStepsSaturate) {
    AttachedFlare f;
    f.SetLight(0.0f, 0.0f, 100.0f);
    // About 4.3 million seconds, so one frame crosses the whole range.
    f.flare.SetTimeStep(4294967295u);
    f.flare.Render(0, 0);
    EXPECT_EQ(f.flare.fade, 1.0f);
    f.host.renderer.rayResult = 0.0f;
    f.flare.Render(0, 0);
    EXPECT_EQ(f.flare.fade, 0.0f);
}

}  // namespace
