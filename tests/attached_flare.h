#pragma once

#include "flare/lens_flare.h"
#include "flare/sprite_square.h"
#include "flare/viewport.h"
#include "tests/fake_host.h"
#include "tools/lib/host_doubles/light_message.h"

// A lens flare attached to a fake host whose camera sits at the origin looking along +z with a
// 640 by 480 viewport; texture handles 100 to 103.
struct AttachedFlare {
    AttachedFlare() {
        flare.Init(&host);
        host.ClearCalls();
    }

    void SetLight(float x, float y, float z) {
        LightMessage message(x, y, z);
        flare.OnMessage(message.get());
    }

    void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        host.camera.viewportLeft = left;
        host.camera.viewportTop = top;
        host.camera.viewportRight = right;
        host.camera.viewportBottom = bottom;
    }

    // The drawing pass alone, from draw position (x, y), as a frame runs it.
    void DrawElements(float x, float y) {
        platform::ModuleArithmetic arithmetic;
        flare.lastScreenPosition[0] = x;
        flare.lastScreenPosition[1] = y;
        flare.DrawElements({host.renderer, host.camera, arithmetic}, ReadViewport(host.camera));
    }

    FakeHost host;
    LensFlare flare;
};
