#pragma once

#include "host/camera.h"
#include "host/renderer.h"
#include "platform/mxcsr.h"

// What a frame draws with: the renderer and camera it began with, whatever a callback attaches
// meanwhile, and the thread's SSE state, which calls into the renderer hand back to the host.
struct DrawTarget {
    Renderer& renderer;
    const Camera& camera;
    platform::ModuleArithmetic& arithmetic;
};
