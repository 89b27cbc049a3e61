#pragma once

#include <string>

#include "tools/lib/preview_world/preview_scene.h"
#include "tools/lib/preview_world/preview_session.h"

// Where the camera looks and where the sun stands in frame `index` of `count` of a path:
// "sweep" moves the sun across a still camera, past the tower and back into view; "pan" turns
// the camera past a still sun.
struct PathFrame {
    CameraPose pose;
    SkyDirection sun;
};

bool IsPath(const std::string& name);
PathFrame FrameOfPath(const std::string& name, int index, int count);

// The still camera of the sweep.
CameraPose SweepCamera();

// The host's time step: thirty frames a second.
constexpr uint32_t kFrameMilliseconds = 33;
