/*
 * Drives the flare entity through its life with a host: creation by the factory, attachment
 * through Init, time steps and messages. Strict mocks pin the exact sequence of calls Init makes,
 * while the configurable fake host makes one step of the attach fail at a time, so the tests can
 * see which fields were already set. A drawn frame needs a successful attach, a light position
 * message and a time step before Render. The module's allocation counter and its refusal setting
 * are shared by the whole process, so tests compare against a starting count and put the setting
 * back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "host/message.h"
#include "platform/maths.h"
#include "platform/native/heap_control.h"
#include "tests/fake_host.h"
#include "tests/mock_host.h"

namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::StrEq;
using ::testing::StrictMock;

TEST(Factory, MakesANewEnabledEntityEachCallOnTheModulesHeap) {
    const int32_t live = platform::LiveAllocations();
    char name[] = "lensflare";
    Entity* first = CreateEntity(nullptr);
    Entity* second = CreateEntity(name);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(static_cast<LensFlare*>(first)->enabled);
    // Each entity costs exactly one allocation on the module's heap. The count is relative to the
    // start of the test, and its return to that value after both deletes shows that delete
    // releases to the same heap.
    EXPECT_EQ(platform::LiveAllocations(), live + 2);
    delete first;
    delete second;
    EXPECT_EQ(platform::LiveAllocations(), live);
}

TEST(Factory, AnswersNullWhenTheHeapRefuses) {
    platform::FailAllocationsAfter(0);
    Entity* entity = CreateEntity(nullptr);
    // The refusal setting outlasts the call, so it is lifted before the check; otherwise later
    // allocations on this heap would be refused too.
    platform::FailAllocationsAfter(-1);
    EXPECT_EQ(entity, nullptr);
}

TEST(LensFlareConstruction, EveryFieldHasADefinedValue) {
    alignas(LensFlare) unsigned char memory[sizeof(LensFlare)];
    // The fill makes a field the constructor skips show up as 0xab bytes instead of passing as a
    // lucky zero.
    std::memset(memory, 0xab, sizeof memory);
    LensFlare* flare = new (memory) LensFlare();
    EXPECT_TRUE(flare->enabled);
    EXPECT_EQ(flare->meteoId, -1);
    for (int32_t handle : flare->textures) EXPECT_EQ(handle, -1);
    // Comparing bits is stricter than comparing floats: -0.0f equals 0.0f but has the bits
    // 0x80000000.
    for (float value : flare->lightPosition) EXPECT_EQ(platform::FloatBits(value), 0u);
    EXPECT_EQ(platform::FloatBits(flare->fade), 0u);
    EXPECT_EQ(platform::FloatBits(flare->alpha), 0u);
    EXPECT_EQ(platform::FloatBits(flare->timeStep), 0u);
    EXPECT_EQ(flare->sunVisible, 0);
    EXPECT_EQ(flare->camera, nullptr);
    EXPECT_EQ(flare->host, nullptr);
    EXPECT_EQ(flare->renderer, nullptr);
    // The object lives in a local buffer, so only its destructor is run; delete would hand stack
    // memory to the heap.
    flare->~LensFlare();
}

TEST(LensFlareInit, CallsTheHostInOrderAndCopiesTheTable) {
    StrictMock<MockHost> host;
    StrictMock<MockRenderer> renderer;
    Camera camera = {};
    int subsystem = 0;
    {
        InSequence order;
        EXPECT_CALL(host, GetSubsystem(2)).WillOnce(Return(&subsystem));
        EXPECT_CALL(host, GetRenderer(&subsystem)).WillOnce(Return(&renderer));
        EXPECT_CALL(host, GetCamera(0)).WillOnce(Return(&camera));
        // Handle 0 counts as a loaded texture: Init carries on to the next one, and 0 ends up in
        // the entity's handles.
        EXPECT_CALL(renderer, LoadTexture(StrEq("lensflare0.tf"))).WillOnce(Return(0));
        EXPECT_CALL(renderer, LoadTexture(StrEq("lensflare1.tf"))).WillOnce(Return(11));
        EXPECT_CALL(renderer, LoadTexture(StrEq("lensflare2.tf"))).WillOnce(Return(22));
        EXPECT_CALL(renderer, LoadTexture(StrEq("lensflare3.tf"))).WillOnce(Return(33));
        EXPECT_CALL(host, FindEntity(StrEq("meteo"), 0)).WillOnce(Return(5));
    }
    LensFlare flare;
    flare.fade = 0.75f;
    flare.alpha = 0.25f;
    flare.timeStep = 1.0f;
    EXPECT_EQ(flare.Init(&host), 1);
    EXPECT_EQ(flare.kind, 17);
    EXPECT_EQ(flare.host, &host);
    EXPECT_EQ(flare.renderer, &renderer);
    EXPECT_EQ(flare.camera, &camera);
    EXPECT_EQ(flare.meteoId, 5);
    EXPECT_EQ(std::vector<int32_t>(flare.textures, flare.textures + 4), (std::vector<int32_t>{0, 11, 22, 33}));
    EXPECT_EQ(flare.intensity, 0.5f);
    EXPECT_EQ(flare.fade, 0.0f);
    EXPECT_EQ(flare.alpha, 0.0f);
    EXPECT_EQ(flare.timeStep, 0.0f);
    EXPECT_EQ(std::memcmp(flare.elements, kFlareElements, sizeof flare.elements), 0);
    // The entity holds its own copy of the element table, equal byte for byte but at another
    // address.
    EXPECT_NE(static_cast<const void*>(flare.elements), static_cast<const void*>(kFlareElements));
}

// One attach and its outcome. refuseTexture is the index of the texture the renderer refuses, -1
// for none, and refusedHandle is what it answers then. texturesTried includes the refused load:
// refusing index 2 gives 3 tries.
struct AttachCase {
    const char* name;
    bool hasRenderer;
    bool hasCamera;
    int32_t refuseTexture;
    int32_t meteoId;
    int32_t result;
    size_t texturesTried;
    int32_t refusedHandle = -1;
};

// The two kinds of id fail differently. Negative texture handles such as -2 and INT32_MIN stop the
// attach, but for the meteo id only -1 means not found, so -2 still gives a result of 1.
const AttachCase kAttachCases[] = {
    {"no renderer", false, true, -1, 7, 0, 0},
    {"no camera", true, false, -1, 7, 0, 0},
    {"first texture refused", true, true, 0, 7, 0, 1},
    {"third texture refused", true, true, 2, 7, 0, 3},
    {"fourth texture refused", true, true, 3, 7, 0, 4},
    {"second texture refused with -2", true, true, 1, 7, 0, 2, -2},
    {"second texture refused with INT32_MIN", true, true, 1, 7, 0, 2, INT32_MIN},
    {"no meteo", true, true, -1, -1, 0, 4},
    {"meteo id 0", true, true, -1, 0, 1, 4},
    {"meteo id -2", true, true, -1, -2, 1, 4},
};

// An attach that stops before the renderer, the camera and all four textures are in place.
bool StopsShort(const AttachCase& c) { return !c.hasRenderer || !c.hasCamera || c.refuseTexture >= 0; }

TEST(LensFlareInit, StopsAtTheFirstFailureAndKeepsWhatWasSet) {
    for (const AttachCase& c : kAttachCases) {
        FakeHost host;
        host.hasRenderer = c.hasRenderer;
        host.hasCamera = c.hasCamera;
        host.renderer.refuseTexture = c.refuseTexture;
        host.renderer.refusedHandle = c.refusedHandle;
        host.meteoId = c.meteoId;
        LensFlare flare;
        EXPECT_EQ(flare.Init(&host), c.result) << c.name;
        EXPECT_EQ(flare.host, &host) << c.name;
        EXPECT_EQ(flare.kind, 17) << c.name;
        EXPECT_EQ(host.renderer.loadedTextures.size(), c.texturesTried) << c.name;
        // A missing meteo is complete here although Init answers 0: the lookup comes after the
        // textures, and the intensity and the element table are set all the same.
        const bool complete = !StopsShort(c);
        EXPECT_EQ(flare.renderer, c.hasRenderer ? &host.renderer : nullptr) << c.name;
        if (c.refuseTexture >= 0) {
            EXPECT_EQ(flare.textures[c.refuseTexture], c.refusedHandle) << c.name << ": the refused handle stays";
        }
        EXPECT_EQ(flare.intensity, complete ? 0.5f : 0.0f) << c.name;
        EXPECT_EQ(flare.meteoId, complete ? c.meteoId : -1) << c.name;
        // Entry 16 has texture index 3 in the table, so a 0 here means the table was not copied.
        EXPECT_EQ(flare.elements[16].textureIndex, complete ? 3 : 0) << c.name;
    }
}

// An entity attached once and then attached again to a host that fails draws nothing: neither
// the new host nor the old one hears from the next frame.
TEST(LensFlareInit, AFailedSecondAttachLeavesTheEntityDetached) {
    for (const AttachCase& c : kAttachCases) {
        // The meteo cases are skipped because they leave renderer, camera and textures in place,
        // so the entity is not detached.
        if (!StopsShort(c)) continue;
        FakeHost first;
        first.renderer.firstTextureHandle = 10;
        LensFlare flare;
        ASSERT_EQ(flare.Init(&first), 1) << c.name;
        const float block[4] = {0.0f, 0.0f, 0.0f, 100.0f};  // straight ahead
        // The message carries the block's address in 32 bits, so the block must lie in the low 4
        // GiB. The position starts at the block's second float.
        Message light = {0, MSG_LIGHT_POSITION, 0, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block))};
        flare.OnMessage(&light);
        flare.SetTimeStep(100);
        // The first host must really get a frame; without that, the zero call counts at the end
        // would prove nothing.
        ASSERT_EQ(flare.Render(0, 0), 1) << c.name;
        ASSERT_GT(first.CallCount(), 0u) << c.name;

        FakeHost second;
        second.hasRenderer = c.hasRenderer;
        second.hasCamera = c.hasCamera;
        second.renderer.refuseTexture = c.refuseTexture;
        EXPECT_EQ(flare.Init(&second), c.result) << c.name;
        // Both attaches made calls of their own, so the records are emptied to leave just what the
        // next Render does.
        first.ClearCalls();
        second.ClearCalls();
        EXPECT_EQ(flare.Render(0, 0), 0) << c.name;
        EXPECT_EQ(first.CallCount(), 0u) << c.name << ": the old host heard from the frame";
        EXPECT_EQ(second.CallCount(), 0u) << c.name << ": the new host heard from the frame";
    }
}

TEST(LensFlareInit, NullHostIsStoredAndNothingElse) {
    LensFlare flare;
    // A successful start of Init writes 17 here, so the surviving 99 shows that a null host
    // returns before that.
    flare.kind = 99;
    EXPECT_EQ(flare.Init(nullptr), 0);
    EXPECT_EQ(flare.host, nullptr);
    EXPECT_EQ(flare.kind, 99);
    EXPECT_EQ(flare.renderer, nullptr);
}

// The two largest inputs have the top bit set and would turn negative if read as signed.
// 2147483648 ms is 2147483.648 s, and the nearest float is 2147483.75.
TEST(LensFlareTimeStep, MillisecondsAreUnsignedAndBecomeSeconds) {
    const struct {
        uint32_t milliseconds;
        float seconds;
    } cases[] = {{16, 0.016f}, {0, 0.0f}, {100, 0.1f}, {2147483648u, 2147483.75f}, {4294967295u, 4294967.5f}};
    for (const auto& c : cases) {
        LensFlare flare;
        EXPECT_EQ(flare.SetTimeStep(c.milliseconds), 1);
        EXPECT_FLOAT_EQ(flare.timeStep, c.seconds) << c.milliseconds;
        EXPECT_GE(flare.timeStep, 0.0f);
    }
}

TEST(LensFlareMessages, LightPositionAndEnableAreTakenOthersIgnored) {
    LensFlare flare;
    EXPECT_EQ(flare.OnMessage(nullptr), -1);

    // The NaN sits in the float before the position. Were it read as a coordinate, the comparison
    // below would fail, since NaN equals nothing.
    const float block[4] = {std::numeric_limits<float>::quiet_NaN(), 1.5f, -2.0f, 3e6f};
    Message light = {0, MSG_LIGHT_POSITION, 0, 0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block))};
    EXPECT_EQ(flare.OnMessage(&light), 1);
    EXPECT_EQ(std::vector<float>(flare.lightPosition, flare.lightPosition + 3),
              (std::vector<float>{1.5f, -2.0f, 3e6f}));

    // Only the low byte of the data decides: 256 is 0x100, low byte 0, so off; 257 is 0x101, low
    // byte 1, so on. Any nonzero low byte will do, as 2 shows.
    const struct {
        uint32_t data;
        bool enabled;
    } switches[] = {{0, false}, {1, true}, {256, false}, {257, true}, {0xffffff00u, false}, {2, true}};
    for (const auto& s : switches) {
        Message enable = {0, MSG_ENABLE, 0, 0, s.data};
        EXPECT_EQ(flare.OnMessage(&enable), 1);
        EXPECT_EQ(flare.enabled, s.enabled) << s.data;
    }

    LensFlare untouched;
    std::vector<unsigned char> before(sizeof untouched);
    // A snapshot of the whole object catches a change to any field. The messages carry data 0, so
    // a code mistaken for the enable switch would clear enabled, which starts out true.
    std::memcpy(before.data(), &untouched, sizeof untouched);
    for (int32_t code : {0, 13, 15, 999, 1001, 1575, -1}) {
        Message other = {1, code, 2, 3, 0};
        EXPECT_EQ(untouched.OnMessage(&other), 1) << code;
    }
    EXPECT_EQ(std::memcmp(before.data(), &untouched, sizeof untouched), 0);
}

}  // namespace
