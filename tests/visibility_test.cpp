/*
 * Checks when the flare counts the sun as visible and where on screen it puts it. The tests set
 * the fake host's camera, viewport, light and ray result, call Render, and then read what the
 * frame left behind: sunVisible, lastScreenPosition, the logged ray calls and the flag in the sent
 * message. Expected positions are numbers worked by hand or come from a second projection written
 * in double precision. The last test calls IsClearView directly, without a frame.
 */
#include "flare/visibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/maths.h"
#include "tests/attached_flare.h"

namespace {

// Ordered comparisons with NaN are false, so a bounds test written as a rejection, such as x >
// right, would let it through. The NaN rows catch that.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// One light, camera angle and ray result with the outcome wanted. The angles come last and default
// to 0, so rows for a level camera leave them out.
struct VisibilityCase {
    const char* name;
    float light[3];
    float rayResult;
    // False where an earlier test must already have rejected the light; the renderer may then get
    // no ray call at all.
    bool rayTested;
    bool visible;
    float pitch = 0.0f;
    float yaw = 0.0f;
};

// Camera at the origin, no rotation, viewport 640 by 480, projectionScale 1: a light at
// (x, y, z) lands on screen at (320 + 320 x / z, 240 - 320 y / z).
TEST(Visibility, TestsRunInOrderAndTheRayTestLast) {
    // At z = 100, x = 100 gives 320 + 320 = 640 and still counts, while 100.003 gives 640.0096 and
    // does not. At the top, y = 75 gives 240 - 240 = 0 and 75.003 gives -0.0096. A height of
    // -0.001 lands at 240.0032, well on screen and with a clear ray, so the horizon test has to be
    // what hides it.
    const VisibilityCase cases[] = {
        {"centre, clear ray", {0, 0, 100}, 2.0f, true, true},
        {"right edge is inside", {100, 0, 100}, 2.0f, true, true},
        {"just past the right edge", {100.003f, 0, 100}, 2.0f, false, false},
        {"left edge is inside", {-100, 0, 100}, 2.0f, true, true},
        {"just past the left edge", {-100.003f, 0, 100}, 2.0f, false, false},
        {"top edge is inside", {0, 75, 100}, 2.0f, true, true},
        {"just past the top edge", {0, 75.003f, 100}, 2.0f, false, false},
        {"below the horizon though on screen", {0, -0.001f, 100}, 2.0f, false, false},
        {"on the horizon", {0, 0, 100}, 2.0f, true, true},
        {"ray result 1.0 is blocked", {0, 0, 100}, 1.0f, true, false},
        {"ray result 1.0000001 is clear", {0, 0, 100}, 1.0000001f, true, true},
        {"ray result NaN is blocked", {0, 0, 100}, kNan, true, false},
        {"behind the camera", {0, 0, -100}, 2.0f, false, false},
        {"in the camera's plane", {100, 0, 0}, 2.0f, false, false},
        {"at the camera", {0, 0, 0}, 2.0f, false, false},
        {"NaN light", {kNan, 0, 100}, 2.0f, false, false},
        {"NaN pitch", {0, 0, 100}, 2.0f, false, false, kNan},
        {"infinite yaw", {0, 0, 100}, 2.0f, false, false, 0.0f, std::numeric_limits<float>::infinity()},
        {"looking away", {0, 0, 100}, 2.0f, false, false, 0.0f, 3.14159265f},
    };
    for (const VisibilityCase& c : cases) {
        // A new flare for each row, so that no fade, screen position or logged call carries over
        // from the row before.
        AttachedFlare f;
        f.host.renderer.rayResult = c.rayResult;
        f.host.camera.pitch = c.pitch;
        f.host.camera.yaw = c.yaw;
        f.SetLight(c.light[0], c.light[1], c.light[2]);
        EXPECT_EQ(f.flare.Render(0, 0), 1) << c.name;
        EXPECT_EQ(f.host.renderer.rayCalls.size(), c.rayTested ? 1u : 0u) << c.name;
        EXPECT_EQ(f.flare.sunVisible, c.visible ? 1 : 0) << c.name;
        // The lookup and the message belong to hidden frames too; the message then carries 0.
        EXPECT_EQ(f.host.lookups, (std::vector<std::string>{"model/model"})) << c.name;
        // ASSERT because the next line indexes the list. A failure leaves the whole test, not just
        // this row.
        ASSERT_EQ(f.host.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.host.messages[0].flagValue, c.visible ? 1 : 0) << c.name;
    }
}

// The light is 141.42 away in the direction (0.7071, 0, 0.7071), so a ray of 1000 units from the
// origin ends at (707.107, 0, 707.107). On screen it lands at 320 + 320 * 100 / 100 = 640, the
// last x that counts as inside.
TEST(Visibility, RightEdgeProjectionAndRayEnd) {
    AttachedFlare f;
    f.SetLight(100.0f, 0.0f, 100.0f);
    f.flare.Render(0, 0);
    EXPECT_EQ(f.flare.lastScreenPosition[0], 640.0f);
    EXPECT_EQ(f.flare.lastScreenPosition[1], 240.0f);
    ASSERT_EQ(f.host.renderer.rayCalls.size(), 1u);
    const FakeRenderer::RayCall& ray = f.host.renderer.rayCalls[0];
    EXPECT_NEAR(ray.to[0], 707.107f, 1e-3f);
    EXPECT_EQ(ray.to[1], 0.0f);
    EXPECT_NEAR(ray.to[2], 707.107f, 1e-3f);
    EXPECT_TRUE(ray.sameScratch);
    EXPECT_TRUE(ray.scratchPoint);
    EXPECT_EQ(ray.zero, 0);
    EXPECT_EQ(ray.ids, (std::array<int32_t, 2>{42, -1}));
}

TEST(Visibility, BottomAndLeftBoundsAreInside) {
    // A light on the bottom edge of a level camera at the origin would be below the horizon,
    // so the camera is raised instead: the horizon test reads the light's own height.
    AttachedFlare f;
    // The light is now 75 below the camera, which gives y = 240 + 320 * 75 / 100 = 480 and x = 320
    // - 320 = 0, both exactly on the bounds. Its own height stays 0, which passes the horizon
    // test.
    f.host.camera.position[1] = 75.0f;
    f.SetLight(-100.0f, 0.0f, 100.0f);
    f.flare.Render(0, 0);
    EXPECT_EQ(f.flare.sunVisible, 1);
    EXPECT_EQ(f.flare.lastScreenPosition[0], 0.0f);
    EXPECT_EQ(f.flare.lastScreenPosition[1], 480.0f);
}

// The second row shows that the left and top offsets do not move the result. An odd width is
// halved in two ways: 641 gives a centre of 320, rounded down, but a focal length of 320.5, so the
// light lands at 320 + 320.5 * 0.1 = 352.05.
TEST(Visibility, OnlyWidthAndHeightOfTheViewportCount) {
    const struct {
        int32_t viewport[4];
        float centreX;
        float screenX;  // of a light at (10, 0, 100)
    } cases[] = {
        {{0, 0, 640, 480}, 320.0f, 352.0f},
        {{100, 50, 740, 530}, 320.0f, 352.0f},
        {{0, 0, 641, 480}, 320.0f, 352.05f},
        {{0, 0, 801, 600}, 400.0f, 440.05f},
    };
    for (const auto& c : cases) {
        AttachedFlare f;
        f.SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        f.SetLight(10.0f, 0.0f, 100.0f);
        f.flare.SetTimeStep(100);
        f.flare.Render(0, 0);
        EXPECT_EQ(f.flare.sunVisible, 1);
        EXPECT_FLOAT_EQ(f.flare.lastScreenPosition[0], c.screenX) << c.viewport[2];
        EXPECT_EQ(f.flare.screenCentre[0], c.centreX) << c.viewport[2];
    }
}

// The view transform in its expanded form, in double precision.
void ReferenceScreen(const Camera& cam, const float light[3], double& x, double& y) {
    const double dx = light[0] - cam.position[0], dy = light[1] - cam.position[1], dz = light[2] - cam.position[2];
    const double cP = std::cos(cam.pitch), sP = std::sin(cam.pitch), cY = std::cos(cam.yaw), sY = std::sin(cam.yaw);
    const double cR = std::cos(cam.roll), sR = std::sin(cam.roll);
    const double viewX = (sR * sP * sY + cR * cY) * dx + sR * cP * dy + (sR * sP * cY - cR * sY) * dz;
    const double viewY = (cR * sP * sY - sR * cY) * dx + cR * cP * dy + (cR * sP * cY + sR * sY) * dz;
    // A light below the camera gains depth when pitch is positive, so positive pitch looks down.
    // With the tangent of pitch 0.5, dy = -50 and dz = 100, viewY is -44.72 + 44.72 = 0 and the
    // light lands on the centre.
    const double depth = cP * sY * dx - sP * dy + cP * cY * dz;
    const double focal = cam.projectionScale * (cam.viewportRight - cam.viewportLeft) * 0.5;
    // Screen y runs downward, so viewY is subtracted from the centre where viewX is added.
    x = viewX / depth * focal + (cam.viewportRight - cam.viewportLeft) / 2;
    y = (cam.viewportBottom - cam.viewportTop) / 2 - viewY / depth * focal;
}

TEST(Visibility, RotatedCamerasProjectAsTheViewTransformSays) {
    const struct {
        float pitch, yaw, roll;
        float position[3];
        float light[3];
        float projectionScale;
    } cases[] = {
        {0.2f, 0.3f, 0.1f, {1, 2, 3}, {40, 10, 120}, 1.0f},
        {-0.3f, -0.5f, -0.4f, {-5, 0, 2}, {-60, 30, 90}, 1.5f},
        {0.4636476f, 0.0f, 0.0f, {0, 100, 0}, {0, 50, 100}, 1.0f},  // looking down at the light
        {0.0f, 0.4636476f, 0.0f, {0, 0, 0}, {50, 0, 100}, 1.0f},    // turned toward +x, at the light
        {0.0f, 0.0f, 1.5707964f, {0, 0, 0}, {0, 10, 100}, 1.0f},    // world up turned toward screen +x
    };
    // In the last row a quarter turn of roll makes dy = 10 count as viewX = 10, so the light lands
    // at x = 320 + 320 * 10 / 100 = 352 and stays at y = 240.
    for (const auto& c : cases) {
        AttachedFlare f;
        Camera& cam = f.host.camera;
        cam.pitch = c.pitch;
        cam.yaw = c.yaw;
        cam.roll = c.roll;
        cam.projectionScale = c.projectionScale;
        for (int i = 0; i < 3; ++i) cam.position[i] = c.position[i];
        f.SetLight(c.light[0], c.light[1], c.light[2]);
        f.flare.Render(0, 0);
        // If the light is hidden, lastScreenPosition need not belong to it, so comparing positions
        // would mean nothing.
        ASSERT_EQ(f.flare.sunVisible, 1) << c.pitch << " " << c.yaw << " " << c.roll;
        double x, y;
        ReferenceScreen(cam, c.light, x, y);
        EXPECT_NEAR(f.flare.lastScreenPosition[0], x, 1e-3);
        EXPECT_NEAR(f.flare.lastScreenPosition[1], y, 1e-3);
    }
}

// Empty, inverted and wrapping viewports: the frame still runs to its message, and a view
// without width or height shows no sun, though every light ahead projects onto its one point.
TEST(Visibility, ViewportsWithoutAreaShowNoSun) {
    // INT32_MAX - INT32_MIN is 2^32 - 1, which is -1 in 32 bits. Edges count as inside, so a 0 by
    // 0 view would accept its own centre, 0 <= 0 <= 0; the area has to be tested as well as the
    // bounds.
    const int32_t viewports[][4] = {{0, 0, 0, 0},          {0, 0, 0, 480},
                                    {0, 0, 640, 0},        {10, 10, 10, 10},
                                    {0, 0, -640, -480},    {INT32_MIN, 0, INT32_MAX, 480},  // width -1, wrapping
                                    {0, 0, 640, INT32_MIN}};
    for (const auto& v : viewports) {
        AttachedFlare f;
        f.SetViewport(v[0], v[1], v[2], v[3]);
        f.SetLight(0.0f, 0.0f, 100.0f);
        f.flare.SetTimeStep(100);
        EXPECT_EQ(f.flare.Render(0, 0), 1);
        EXPECT_EQ(f.host.renderer.rayCalls.size(), 0u) << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
        ASSERT_EQ(f.host.messages.size(), 1u);
        EXPECT_EQ(f.host.messages[0].flagValue, 0);
        // The 100 ms step would have raised the fade above 0 had the sun counted as visible.
        EXPECT_EQ(f.flare.fade, 0.0f);
    }
}

}  // namespace

// The ray's result judged on its bits, among the host's calls, against the plain comparison:
// every sign, the threshold's neighbours, denormals, infinities and NaNs of both signs.
TEST(Visibility, ClearViewOnTheBitsIsTheComparisonAboveOne) {
    const float inf = std::numeric_limits<float>::infinity();
    // Read as unsigned numbers, the bits of -2.0, 0xc0000000, exceed those of 1.0, 0x3f800000, and
    // the NaN 0x7f800001 lies just above infinity, 0x7f800000. Neither may count as a clear view.
    const float results[] = {1.0f,
                             std::nextafter(1.0f, 2.0f),
                             std::nextafter(1.0f, 0.0f),
                             2.0f,
                             0.5f,
                             0.0f,
                             -0.0f,
                             -1.0f,
                             -2.0f,
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             inf,
                             -inf,
                             kNan,
                             -kNan,
                             platform::BitsAsFloat(0x7f800001u),
                             platform::BitsAsFloat(0xffffffffu)};
    for (const float r : results) {
        // A failure prints the bits, since NaNs with different payloads can look alike when
        // printed as floats.
        EXPECT_EQ(IsClearView(r), r > kClearViewThreshold)
            << "ray result bits " << std::hex << platform::BitCast<uint32_t>(r);
    }
}
