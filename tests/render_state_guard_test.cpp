#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/attached_flare.h"

namespace {

// A drawn frame's calls in order: the lookup, the ray and the message, then the five states read,
// set to additive blending without depth writes or fog, the 34 triangles, and the five states
// put back: as the renderer had them, or Direct3D's defaults where it could not say.
TEST(RenderStateGuard, ADrawnFrameSetsTheFiveStatesAroundItsTrianglesAndPutsThemBack) {
    const struct {
        const char* name;
        bool readable;
        std::vector<uint32_t> before;  // states 27, 19, 20, 14 and 28
        std::vector<uint32_t> restored;
    } cases[] = {
        {"the host's usual states", true, {0, 5, 6, 1, 1}, {0, 5, 6, 1, 1}},
        {"odd values", true, {3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}},
        {"the flare's own values already", true, {1, 2, 2, 0, 0}, {1, 2, 2, 0, 0}},
        {"states the renderer cannot read", false, {9, 9, 9, 9, 9}, {0, 2, 1, 1, 0}},
    };
    const int32_t states[] = {27, 19, 20, 14, 28};
    const uint32_t flareValues[] = {1, 2, 2, 0, 0};
    for (const auto& c : cases) {
        AttachedFlare f;
        f.host.renderer.writesRenderState = c.readable;
        for (int i = 0; i < 5; ++i) f.host.renderer.states[states[i]] = c.before[i];
        f.SetLight(0.0f, 0.0f, 100.0f);
        f.flare.SetTimeStep(100);
        std::vector<std::string> order;
        const auto note = [&order](const char* operation) { order.push_back(operation); };
        f.host.onCall = note;
        f.host.renderer.onCall = note;
        EXPECT_EQ(f.flare.Render(0, 0), 1) << c.name;

        std::vector<std::string> expectedOrder = {"LookupId", "RayTest", "SendEntityMessage"};
        std::vector<std::string> expectedStates;
        for (int i = 0; i < 5; ++i) {
            expectedOrder.push_back("GetRenderState");
            expectedStates.push_back("get " + std::to_string(states[i]));
        }
        for (int i = 0; i < 5; ++i) {
            expectedOrder.push_back("SetRenderState");
            expectedStates.push_back("set " + std::to_string(states[i]) + " " + std::to_string(flareValues[i]));
        }
        expectedOrder.insert(expectedOrder.end(), 34, "DrawTriangle");
        for (int i = 0; i < 5; ++i) {
            expectedOrder.push_back("SetRenderState");
            expectedStates.push_back("set " + std::to_string(states[i]) + " " + std::to_string(c.restored[i]));
        }
        EXPECT_EQ(order, expectedOrder) << c.name;
        EXPECT_EQ(f.host.renderer.stateCalls, expectedStates) << c.name;
        EXPECT_EQ(f.flare.sunVisible, 1) << c.name;
    }
}

}  // namespace
