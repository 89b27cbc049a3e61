/*
 * Turns a frame number into a camera pose and a sun direction, with any name but "pan" taken as
 * the sweep.
 */
#include "tools/lib/preview_world/camera_paths.h"

#include <cmath>

CameraPose SweepCamera() { return {-0.12f, 0.0f, 0.0f}; }

bool IsPath(const std::string& name) { return name == "sweep" || name == "pan"; }

PathFrame FrameOfPath(const std::string& name, int index, int count) {
    // Reaches exactly 1 on the last frame; a single frame stays at 0.
    const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    if (name == "pan") {
        return {{-0.1f, -0.55f + 1.1f * t, 0.0f}, {-0.3f, 0.22f}};
    }
    const float arc = std::sin(3.14159265f * t);
    return {SweepCamera(), {-0.58f + 1.16f * t, 0.1f + 0.26f * arc}};
}
