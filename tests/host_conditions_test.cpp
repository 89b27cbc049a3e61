#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "flare/factory.h"
#include "platform/maths.h"
#include "tests/attached_flare.h"
#include "tools/lib/thread_state/host_mxcsr.h"
#include "tools/lib/thread_state/x87_control_word.h"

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

// A frame's setting: a camera and a light, on screen or not.
struct MxcsrCase {
    const char* name;
    CameraAngles angles;
    float light[3];  // camera at (0, 200, 0); NaN: straight ahead, placed from the angles
};

constexpr float kAhead = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

// Suns 5 pixels in from each corner of the 640 by 480 view cut squares on every side; the far
// lights have an inverse depth below the smallest normal float.
const MxcsrCase kMxcsrCases[] = {
    {"top-left corner", {}, {-98.4375f, 273.4375f, 100.0f}},
    {"top-right corner", {}, {98.4375f, 273.4375f, 100.0f}},
    {"bottom-right corner", {}, {98.4375f, 126.5625f, 100.0f}},
    {"bottom-left corner", {}, {-98.4375f, 126.5625f, 100.0f}},
    {"at the camera", {}, {0.0f, 200.0f, 0.0f}},
    {"far, off screen", {}, {3e38f, 10.0f, 1e38f}},
    {"far, on screen", {}, {5e37f, 200.0f, 1e38f}},
    {"near the largest float", {}, {kMax, kMax, kMax}},
    {"large yaw", {0.0f, 12345.67f, 0.0f}, {kAhead}},
    {"pitch 2^40", {1099511627776.0f, 0.0f, 0.0f}, {kAhead}},
    {"largest pitch", {kMax, -0.7f, 100000.5f}, {kAhead}},
};

// Everything the host saw of two frames, and the MXCSR at each call into it and on return.
struct MxcsrRun {
    std::string record;
    std::vector<uint32_t> seenByHost;
    uint32_t onReturn;
};

MxcsrRun RunUnderMxcsr(const MxcsrCase& c, uint32_t mxcsr) {
    AttachedFlare f;
    f.host.camera.position[1] = 200.0f;
    f.host.camera.pitch = c.angles.pitch;
    f.host.camera.yaw = c.angles.yaw;
    f.host.camera.roll = c.angles.roll;
    if (std::isnan(c.light[0])) {
        PlaceLightAhead(f, c.angles);
    } else {
        f.SetLight(c.light[0], c.light[1], c.light[2]);
    }
    MxcsrRun run;
    auto seen = [&run](const char*) { run.seenByHost.push_back(platform::ReadMxcsr()); };
    f.host.onCall = seen;
    f.host.renderer.onCall = seen;
    {
        ScopedMxcsr thread(mxcsr);
        f.flare.SetTimeStep(100);
        f.flare.Render(0, 0);
        f.flare.Render(0, 0);
        run.onReturn = platform::ReadMxcsr();
    }
    run.record = FrameRecord(f);
    return run;
}

// Any exception mask, flush-to-zero, denormals-are-zero and rounding mode give the frames of
// the default MXCSR, raise nothing, and leave the host's value, flags included, on the thread
// for every call into the host and on return.
TEST(HostConditions, FramesDoNotDependOnTheMxcsr) {
    for (const MxcsrCase& c : kMxcsrCases) {
        const MxcsrRun expected = RunUnderMxcsr(c, platform::kModuleMxcsr);
        ASSERT_FALSE(expected.seenByHost.empty());
        for (uint32_t mxcsr : kHostMxcsrs) {
            const MxcsrRun run = RunUnderMxcsr(c, mxcsr);
            EXPECT_TRUE(run.record == expected.record) << c.name << " at " << std::hex << mxcsr;
            EXPECT_EQ(run.onReturn, mxcsr) << c.name;
            EXPECT_EQ(run.seenByHost, std::vector<uint32_t>(expected.seenByHost.size(), mxcsr)) << c.name;
        }
    }
}

TEST(HostConditions, FramesRaiseNoFlagAndKeepTheFlagsTheHostRaises) {
    constexpr uint32_t kFlags = 0x3fu;
    constexpr uint32_t kPrecisionFlag = 0x20u;
    AttachedFlare f;
    f.SetLight(-98.4375f, 73.4375f, 100.0f);  // near the top-left corner: squares are cut
    f.flare.SetTimeStep(100);
    {
        ScopedMxcsr thread(platform::kModuleMxcsr);
        f.flare.Render(0, 0);
        EXPECT_EQ(platform::ReadMxcsr() & kFlags, 0u) << "the module's own arithmetic left flags";
    }
    ASSERT_EQ(f.host.renderer.triangles.size(), 34u);
    f.host.renderer.onCall = [](const char* operation) {
        if (std::strcmp(operation, "DrawTriangle") == 0) platform::WriteMxcsr(platform::ReadMxcsr() | kPrecisionFlag);
    };
    ScopedMxcsr thread(platform::kModuleMxcsr);
    f.flare.Render(0, 0);
    EXPECT_EQ(platform::ReadMxcsr(), platform::kModuleMxcsr | kPrecisionFlag) << "the renderer's flag is the host's";
}

// A flag the host raises once, in any one callback of a frame, is the host's from then on:
// every later callback of that frame and the return find it raised, in a frame that draws and
// in one that ends after the message to "meteo".
TEST(HostConditions, AFlagTheHostRaisesOnceStaysRaisedForTheRestOfTheFrame) {
    constexpr uint32_t kPrecisionFlag = 0x20u;
    const struct {
        const char* operation;
        int nth;
        bool drawn;
    } kRaises[] = {
        {"LookupId", 1, true},          {"RayTest", 1, true},
        {"SendEntityMessage", 1, true}, {"GetRenderState", 1, true},
        {"GetRenderState", 5, true},    {"SetRenderState", 1, true},
        {"SetRenderState", 10, true},   {"DrawTriangle", 1, true},
        {"DrawTriangle", 2, true},      {"DrawTriangle", 9, true},
        {"DrawTriangle", 34, true},     {"LookupId", 1, false},
        {"RayTest", 1, false},          {"SendEntityMessage", 1, false},
    };
    for (const auto& raise : kRaises) {
        AttachedFlare f;
        f.SetLight(-98.4375f, 73.4375f, 100.0f);  // near the top-left corner: squares are cut
        f.flare.SetTimeStep(100);
        f.host.renderer.rayResult = raise.drawn ? 2.0f : 0.0f;
        f.flare.Render(0, 0);
        ASSERT_EQ(f.host.renderer.triangles.empty(), !raise.drawn);
        int calls = 0;
        bool raised = false;
        std::vector<std::string> missed;
        const auto callback = [&](const char* operation) {
            if (raised && (platform::ReadMxcsr() & kPrecisionFlag) == 0) missed.push_back(operation);
            if (std::strcmp(operation, raise.operation) == 0 && ++calls == raise.nth) {
                platform::WriteMxcsr(platform::ReadMxcsr() | kPrecisionFlag);
                raised = true;
            }
        };
        f.host.onCall = callback;
        f.host.renderer.onCall = callback;
        ScopedMxcsr thread(platform::kModuleMxcsr);
        f.flare.Render(0, 0);
        const std::string where = std::string(raise.operation) + " call " + std::to_string(raise.nth) +
                                  (raise.drawn ? "" : " of a hidden frame");
        EXPECT_TRUE(raised) << where << " was not made";
        EXPECT_TRUE(missed.empty()) << where << ": the flag was gone in " << missed.size() << " later callbacks, first "
                                    << (missed.empty() ? "" : missed[0]);
        EXPECT_EQ(platform::ReadMxcsr(), platform::kModuleMxcsr | kPrecisionFlag) << where << ": on return";
    }
}

// Every operation of the table, and the factory, hand back the MXCSR they found.
TEST(HostConditions, EveryOperationHandsBackTheMxcsrItFound) {
    for (uint32_t mxcsr : kHostMxcsrs) {
        FakeHost host;
        host.camera.position[1] = 200.0f;
        ScopedMxcsr thread(mxcsr);
        Entity* entity = CreateEntity(nullptr);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(platform::ReadMxcsr(), mxcsr) << "CreateEntity";
        const float block[4] = {0.0f, 1.0f, 250.0f, 3.0f};
        Message light = {0, MSG_LIGHT_POSITION, 0, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block))};
        Message enable = {0, MSG_ENABLE, 0, 0, 1};
        const uint32_t params[6] = {1, 2, 3, 4, 5, 6};
        const struct {
            const char* name;
            std::function<void()> call;
        } operations[] = {
            {"Init", [&] { entity->Init(&host); }},
            {"SetTimeStep", [&] { entity->SetTimeStep(16); }},
            // 17 ms is 0.017 s, which no float holds: the product raises the precision flag.
            {"SetTimeStep inexact", [&] { entity->SetTimeStep(17); }},
            {"OnMessage", [&] { entity->OnMessage(&light); }},
            {"OnMessage enable", [&] { entity->OnMessage(&enable); }},
            {"Render", [&] { entity->Render(0, 0); }},
            {"OnCommand", [&] { entity->OnCommand(1, 2, 3); }},
            {"Operation2", [&] { entity->Operation2(0); }},
            {"SetParam", [&] { entity->SetParam(1, 0.1f); }},
            {"SetParams", [&] { entity->SetParams(params[0], params[1], params[2], params[3], params[4], params[5]); }},
            {"GetMessageMap", [&] { entity->GetMessageMap(); }},
            {"destructor", [&] { delete entity; }},
        };
        for (const auto& operation : operations) {
            operation.call();
            EXPECT_EQ(platform::ReadMxcsr(), mxcsr) << operation.name << " at " << std::hex << mxcsr;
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

// The first address a host can map, 0x10000, holds a light block like any other.
TEST(HostConditions, LightBlockAtTheFirstMappableAddressIsRead) {
    void* const lowest = reinterpret_cast<void*>(uintptr_t{0x10000});
    void* page = mmap(lowest, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (page != lowest) {
        if (page != MAP_FAILED) munmap(page, 4096);
        GTEST_SKIP() << "this machine maps nothing at 0x10000 (vm.mmap_min_addr)";
    }
    const float xyz[3] = {4.0f, 5.0f, 6.0f};
    std::memcpy(static_cast<char*>(page) + 4, xyz, sizeof xyz);
    AttachedFlare f;
    Message message = {0, MSG_LIGHT_POSITION, 0, 0, 0x10000u};
    EXPECT_EQ(f.flare.OnMessage(&message), 1);
    EXPECT_EQ(f.flare.lightPosition[0], 4.0f);
    EXPECT_EQ(f.flare.lightPosition[2], 6.0f);
    munmap(page, 4096);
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

}  // namespace
