/*
 * Checks which host and renderer calls the flare makes during a frame, with what arguments and in
 * what order. The fixture attaches the flare through a lenient mock host and then hands it a
 * strict one, so a call that no test announced is a failure. Expected calls are stated before
 * Render, because gmock matches only against expectations already set. The tests without the
 * fixture use recording fakes, clear the record after attaching and look at what the frame added.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flare/lens_flare.h"
#include "host/message.h"
#include "tests/attached_flare.h"
#include "tests/mock_host.h"
#include "tools/lib/host_doubles/light_message.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::Mock;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgPointee;
using ::testing::StrEq;
using ::testing::StrictMock;

class RenderCalls : public ::testing::Test {
protected:
    void SetUp() override {
        camera.viewportRight = 640;
        camera.viewportBottom = 480;
        camera.projectionScale = 1.0f;
        camera.position[0] = 1.0f;
        camera.position[1] = 2.0f;
        camera.position[2] = 3.0f;
        {
            // This host accepts calls without an expectation, so Init's lookups need not be
            // spelled out. It dies at the end of the block, which is why flare.host must be
            // pointed elsewhere before the flare is used again.
            NiceMock<MockHost> attachHost;
            ON_CALL(attachHost, GetRenderer(_)).WillByDefault(Return(&renderer));
            ON_CALL(attachHost, GetCamera(0)).WillByDefault(Return(&camera));
            ON_CALL(attachHost, FindEntity(_, _)).WillByDefault(Return(7));
            EXPECT_CALL(renderer, LoadTexture(_)).Times(4).WillRepeatedly(Return(50));
            ASSERT_EQ(flare.Init(&attachHost), 1);
            // Settles the four texture loads now and drops their expectation, so a load during a
            // frame would fail on the strict renderer.
            Mock::VerifyAndClearExpectations(&renderer);
        }
        flare.host = &host;  // the frame is watched through the strict host
        // With the camera at (1, 2, 3) this light is 100 straight ahead along z. The expected ray
        // ends at z = 1003, which is 1000 from the camera: it takes the light's direction, not its
        // distance.
        LightMessage light(1.0f, 2.0f, 103.0f);
        flare.OnMessage(light.get());
        flare.SetTimeStep(100);
    }

    void ExpectLookupAndRay(float rayResult) {
        EXPECT_CALL(host, LookupId(_, _)).WillOnce(Invoke([](const char* name, const char* kind) {
            // EXPECT_EQ on two char pointers compares addresses; the next line compares the text.
            EXPECT_EQ(name, kind) << "one and the same text";
            EXPECT_STREQ(name, "model");
            return 42;
        }));
        EXPECT_CALL(renderer, RayTest(_, _, _, _, _, _, 0, _))
            .WillOnce(Invoke([this, rayResult](const float* from, const float* to, float* a, float* b, float* c,
                                               float* point, int32_t, const int32_t* ids) {
                EXPECT_NE(from, camera.position) << "the ray starts at a copy of the position";
                EXPECT_EQ(std::vector<float>(from, from + 3), (std::vector<float>{1.0f, 2.0f, 3.0f}));
                EXPECT_EQ(std::vector<float>(to, to + 3), (std::vector<float>{1.0f, 2.0f, 1003.0f}));
                EXPECT_TRUE(a == b && b == c) << "one address three times";
                EXPECT_NE(point, nullptr);
                EXPECT_EQ(ids[0], 42);
                EXPECT_EQ(ids[1], -1);
                return rayResult;
            }));
    }

    void ExpectMessage(int32_t visible) {
        // The 7 is the id FindEntity gave during the attach. The last matcher fixes only the
        // flag's address, so the lambda reads its value at the moment of the call.
        EXPECT_CALL(host, SendFlag(1575, 7, 0, StrEq("l"), &flare.sunVisible))
            .WillOnce(Invoke([visible](int32_t, int32_t, int32_t, const char*, const int32_t* flag) {
                EXPECT_EQ(*flag, visible);
                return 0;
            }));
    }

    StrictMock<MockHost> host;
    StrictMock<MockRenderer> renderer;
    Camera camera = {};
    LensFlare flare;
};

TEST_F(RenderCalls, HiddenFrameWithNoFadeSendsAndDrawsNothing) {
    {
        // Orders only the expectations created while it lives, so both helpers must be called
        // inside this block.
        InSequence order;
        ExpectLookupAndRay(1.0f);
        ExpectMessage(0);
    }
    EXPECT_EQ(flare.Render(0, 0), 1);
    EXPECT_EQ(flare.alpha, 0.0f);
}

TEST_F(RenderCalls, DisabledFrameCallsNothingAndChangesNothing) {
    Message disable = {0, MSG_ENABLE, 0, 0, 0};
    flare.OnMessage(&disable);
    // Values unlike a fresh flare's, so a frame that reset or advanced them would show.
    flare.fade = 0.4f;
    flare.sunVisible = 1;
    flare.lastScreenPosition[0] = 12.0f;
    EXPECT_EQ(flare.Render(0, 0), 0);
    EXPECT_EQ(flare.fade, 0.4f);
    EXPECT_EQ(flare.sunVisible, 1);
    EXPECT_EQ(flare.lastScreenPosition[0], 12.0f);
}

// After an attach that stopped early a frame has nothing to work with.
TEST(RenderAfterFailedAttach, CallsNothingChangesNothingAndAnswersZero) {
    const struct {
        const char* name;
        bool hasRenderer;
        bool hasCamera;
        int32_t refuseTexture;
        bool attach;
    } cases[] = {
        {"never attached", true, true, -1, false},
        {"no renderer", false, true, -1, true},
        {"no camera", true, false, -1, true},
        {"texture refused", true, true, 1, true},
    };
    for (const auto& c : cases) {
        FakeHost host;
        host.hasRenderer = c.hasRenderer;
        host.hasCamera = c.hasCamera;
        host.renderer.refuseTexture = c.refuseTexture;
        LensFlare flare;
        if (c.attach) {
            flare.Init(&host);
        }
        flare.SetTimeStep(100);
        LightMessage light(0.0f, 0.0f, 100.0f);
        flare.OnMessage(light.get());
        // Forgets the calls made by Init and the messages, so the count below is the frame's
        // alone.
        host.ClearCalls();
        EXPECT_EQ(flare.Render(0, 0), 0) << c.name;
        EXPECT_EQ(host.CallCount(), 0u) << c.name;
        EXPECT_EQ(flare.fade, 0.0f) << c.name;
        EXPECT_EQ(flare.sunVisible, 0) << c.name;
    }
}

TEST(RenderWithoutMeteo, SendsToIdMinusOneAndDraws) {
    AttachedFlare f;
    f.host.meteoId = -1;
    // AttachedFlare comes already attached; a second Init makes the flare ask for the id again,
    // now that the host answers -1.
    f.flare.Init(&f.host);
    f.host.ClearCalls();
    f.SetLight(0.0f, 0.0f, 100.0f);
    f.flare.SetTimeStep(100);
    EXPECT_EQ(f.flare.Render(0, 0), 1);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].target, -1);
    EXPECT_EQ(f.host.renderer.triangles.size(), 34u);
}

}  // namespace
