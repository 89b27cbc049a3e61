#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "attached_flare.h"
#include "tools/host_doubles/float_bits.h"
#include "tools/host_doubles/x87_control_word.h"

namespace {

struct CameraAngles {
    float pitch, yaw, roll;
};

// Angles of every size, the ones a host thread at 24-bit x87 precision got wrong among them.
const CameraAngles kAngles[] = {
    {0.1f, 0.2f, 0.05f},    {0.0f, 12345.67f, 0.0f}, {1099511627776.0f, 0.0f, 0.0f},  // 2^40
    {3.9e12f, 0.3f, -0.2f}, {-1e30f, 3e37f, 1e20f},  {std::numeric_limits<float>::max(), -0.7f, 100000.5f},
};

// Everything the host and renderer saw in one frame, byte for byte.
std::string FrameRecord(AttachedFlare& f) {
    std::string record;
    auto append = [&record](const void* data, size_t size) { record.append(static_cast<const char*>(data), size); };
    for (const auto& t : f.host.renderer.triangles) append(&t, sizeof t);
    for (const auto& r : f.host.renderer.rayCalls) {
        append(r.from.data(), sizeof r.from);
        append(r.to.data(), sizeof r.to);
    }
    for (const auto& m : f.host.messages) append(&m.flagValue, sizeof m.flagValue);
    for (const auto& s : f.host.renderer.stateCalls) record += s;
    return record;
}

// A light 100 units along the camera's viewing axis, placed from the double-precision view
// transform, so it is on screen at the centre however large the angles.
void PlaceLightAhead(AttachedFlare& f, const CameraAngles& a) {
    const double cP = std::cos(a.pitch), sP = std::sin(a.pitch), cY = std::cos(a.yaw), sY = std::sin(a.yaw);
    f.host.camera.position[1] = 200.0f;
    f.SetLight(static_cast<float>(100.0 * cP * sY), static_cast<float>(200.0 - 100.0 * sP),
               static_cast<float>(100.0 * cP * cY));
}

TEST(HostConditions, FramesDoNotDependOnTheX87ControlWord) {
    for (const CameraAngles& angles : kAngles) {
        std::string expected;
        for (uint16_t word : {kX87Windows, kX87Direct3D9, kX87Extended}) {
            AttachedFlare f;
            f.host.camera.pitch = angles.pitch;
            f.host.camera.yaw = angles.yaw;
            f.host.camera.roll = angles.roll;
            PlaceLightAhead(f, angles);
            f.flare.SetTimeStep(100);
            {
                ScopedX87ControlWord precision(word);
                f.flare.Render(0, 0);
                f.flare.Render(0, 0);
            }
            EXPECT_EQ(f.flare.sunVisible, 1) << "pitch " << angles.pitch << " yaw " << angles.yaw;
            const std::string record = FrameRecord(f);
            if (expected.empty()) {
                expected = record;
            } else {
                EXPECT_TRUE(record == expected) << "control word " << std::hex << word << " pitch " << angles.pitch;
            }
        }
    }
}

TEST(HostConditions, LightMessageWithAnAddressInTheLowestSixtyFourKibReadsNothing) {
    for (uint32_t data : {0x0u, 0x4u, 0x10u, 0xfffcu, 0xffffu}) {
        AttachedFlare f;
        f.SetLight(1.0f, 2.0f, 3.0f);
        Message message = {0, MSG_LIGHT_POSITION, 0, 0, data};
        EXPECT_EQ(f.flare.OnMessage(&message), 0) << data;
        EXPECT_EQ(f.flare.lightPosition[0], 1.0f);
        EXPECT_EQ(f.flare.lightPosition[1], 2.0f);
        EXPECT_EQ(f.flare.lightPosition[2], 3.0f);
    }
}

TEST(HostConditions, LightBlockAtAnOddAddress) {
    alignas(4) unsigned char storage[24] = {};
    const float xyz[3] = {-5.5f, 7.25f, 1e30f};
    std::memcpy(storage + 1 + 4, xyz, sizeof xyz);
    AttachedFlare f;
    Message message = {0, MSG_LIGHT_POSITION, 0, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(storage + 1))};
    EXPECT_EQ(f.flare.OnMessage(&message), 1);
    EXPECT_EQ(f.flare.lightPosition[0], -5.5f);
    EXPECT_EQ(f.flare.lightPosition[1], 7.25f);
    EXPECT_EQ(f.flare.lightPosition[2], 1e30f);
}

// The ray ends 1000 units from the camera toward the light however far or near the light is,
// so a building still hides a light 1e30 away.
TEST(HostConditions, FarAndNearLightsRayEndsAThousandUnitsTowardTheLight) {
    const double direction[3] = {0.3, 0.2, 1.0};
    const struct {
        double distance;
        float camera[3];
    } cases[] = {
        {100.0, {5, 10, -20}}, {1e20, {5, 10, -20}}, {1e30, {5, 10, -20}}, {3e37, {5, 10, -20}},
        {1e-19, {0, 0, 0}},    {1e-20, {0, 0, 0}},   {1e-30, {0, 0, 0}},   {1e-37, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        AttachedFlare f;
        for (int i = 0; i < 3; ++i) f.host.camera.position[i] = c.camera[i];
        float light[3];
        for (int i = 0; i < 3; ++i) light[i] = static_cast<float>(c.camera[i] + c.distance * direction[i]);
        f.SetLight(light[0], light[1], light[2]);
        f.host.renderer.rayResult = 0.5f;  // a building in the way
        f.flare.Render(0, 0);
        ASSERT_EQ(f.host.renderer.rayCalls.size(), 1u) << c.distance;
        EXPECT_EQ(f.flare.sunVisible, 0) << c.distance;
        double offset[3], length = 0.0;
        for (int i = 0; i < 3; ++i) {
            offset[i] = static_cast<double>(light[i]) - c.camera[i];
            length += offset[i] * offset[i];
        }
        length = std::sqrt(length);
        for (int i = 0; i < 3; ++i) {
            const double expected = c.camera[i] + 1000.0 * offset[i] / length;
            EXPECT_NEAR(f.host.renderer.rayCalls[0].to[i], expected, 1e-3) << c.distance << " axis " << i;
        }
    }
}

TEST(HostConditions, RenderStatesThatCannotBeReadAreRestoredToTheirDefaults) {
    AttachedFlare f;
    f.host.renderer.writesRenderState = false;
    f.host.renderer.states = {{27, 9}, {19, 9}, {20, 9}, {14, 9}, {28, 9}};
    f.SetLight(0.0f, 0.0f, 100.0f);
    f.flare.SetTimeStep(100);
    f.flare.Render(0, 0);
    const std::vector<std::string> calls = f.host.renderer.stateCalls;
    ASSERT_EQ(calls.size(), 15u);
    const std::vector<std::string> restored(calls.begin() + 10, calls.end());
    EXPECT_EQ(restored, (std::vector<std::string>{"set 27 0", "set 19 2", "set 20 1", "set 14 1", "set 28 0"}));
}

}  // namespace
