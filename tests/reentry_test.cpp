#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "host/message.h"
#include "tests/attached_flare.h"

// Callbacks that work the entity in the middle of its own frame: the frame ends with the host,
// renderer and camera it began with, and what the callback stored counts from the next frame.
namespace {

// A bright flare near the top-left corner, so the frame tests the ray, draws and cuts.
void MakeBright(AttachedFlare& f) {
    f.SetLight(-98.4375f, 73.4375f, 100.0f);
    f.flare.SetTimeStep(100);
    f.flare.Render(0, 0);
    f.host.ClearCalls();
}

struct Reentry {
    const char* name;
    const char* during;  // the operation whose call runs the callback, the first time it is called
    std::function<void(AttachedFlare& f, FakeHost& other)> callback;
    // What the first host gets of the frame: the messages, and how many frames draw.
    size_t messages = 1;
    size_t drawnFrames = 1;
};

const Reentry kReentries[] = {
    {"Init with a null host in LookupId", "LookupId", [](AttachedFlare& f, FakeHost&) { f.flare.Init(nullptr); }},
    {"Init with a null host in RayTest", "RayTest", [](AttachedFlare& f, FakeHost&) { f.flare.Init(nullptr); }},
    {"Init with a host without a renderer in DrawTriangle", "DrawTriangle",
     [](AttachedFlare& f, FakeHost& other) {
         other.hasRenderer = false;
         f.flare.Init(&other);
     }},
    {"Init with a host without a camera in GetRenderState", "GetRenderState",
     [](AttachedFlare& f, FakeHost& other) {
         other.hasCamera = false;
         f.flare.Init(&other);
     }},
    {"Init with another whole host in SendEntityMessage", "SendEntityMessage",
     [](AttachedFlare& f, FakeHost& other) { f.flare.Init(&other); }, 1, 0},  // the attach clears the fade
    {"disable in RayTest", "RayTest",
     [](AttachedFlare& f, FakeHost&) {
         Message message = {0, MSG_ENABLE, 0, 0, 0};
         f.flare.OnMessage(&message);
     }},
    {"move the light in DrawTriangle", "DrawTriangle", [](AttachedFlare& f, FakeHost&) { f.SetLight(0, 0, -100); }},
    {"render again in DrawTriangle", "DrawTriangle", [](AttachedFlare& f, FakeHost&) { f.flare.Render(0, 0); }, 2, 2},
};

TEST(Reentry, AFrameEndsWithTheObjectsItBeganWith) {
    for (const Reentry& r : kReentries) {
        AttachedFlare f;
        FakeHost other;
        MakeBright(f);
        bool done = false;
        auto hook = [&](const char* operation) {
            if (!done && std::strcmp(operation, r.during) == 0) {
                done = true;
                r.callback(f, other);
            }
        };
        f.host.onCall = hook;
        f.host.renderer.onCall = hook;
        EXPECT_EQ(f.flare.Render(0, 0), 1) << r.name;
        EXPECT_TRUE(done) << r.name;
        // The first host got the whole frame: the message, and for each drawn frame the five
        // states read, set and put back and both triangles of all 17 squares.
        EXPECT_EQ(f.host.messages.size(), r.messages) << r.name;
        EXPECT_EQ(f.host.renderer.stateCalls.size(), 15 * r.drawnFrames) << r.name;
        EXPECT_EQ(f.host.renderer.triangles.size(), 34 * r.drawnFrames) << r.name;
        EXPECT_EQ(other.CallCount(), 0u) << r.name << ": nothing of this frame goes to the new host";
    }
}

TEST(Reentry, WhatTheCallbackStoredCountsFromTheNextFrame) {
    AttachedFlare f;
    FakeHost other;
    MakeBright(f);
    f.host.renderer.onCall = [&](const char* operation) {
        if (std::strcmp(operation, "DrawTriangle") == 0 && other.messages.empty()) f.flare.Init(&other);
    };
    f.flare.Render(0, 0);
    f.host.renderer.onCall = nullptr;
    other.ClearCalls();
    const size_t before = f.host.CallCount();
    EXPECT_EQ(f.flare.Render(0, 0), 1);
    EXPECT_EQ(f.host.CallCount(), before) << "the old host hears nothing more";
    EXPECT_EQ(other.messages.size(), 1u);

    f.host.onCall = nullptr;
    other.renderer.onCall = [&](const char*) { f.flare.Init(nullptr); };
    EXPECT_EQ(f.flare.Render(0, 0), 1);
    EXPECT_EQ(f.flare.host, nullptr);
    EXPECT_EQ(f.flare.Render(0, 0), 0) << "a frame after a failed attach does nothing";
}

}  // namespace
