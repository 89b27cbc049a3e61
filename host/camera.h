#pragma once

#include "platform/platform.h"

// The host's view record. The module reads it afresh at every frame.
struct Camera {
    uint32_t reserved0[6];
    float position[3];  // x, y (up), z
    float pitch;        // radians about x; positive looks down
    float yaw;          // radians about y; positive turns toward +x
    float roll;         // radians about the view axis
    int32_t viewportLeft;
    int32_t viewportTop;
    int32_t viewportRight;
    int32_t viewportBottom;
    uint32_t reserved1;
    float projectionScale;  // focal distance in half viewport widths
};
static_assert(offsetof(Camera, position) == 24, "Camera layout");
static_assert(offsetof(Camera, pitch) == 36, "Camera layout");
static_assert(offsetof(Camera, yaw) == 40, "Camera layout");
static_assert(offsetof(Camera, roll) == 44, "Camera layout");
static_assert(offsetof(Camera, viewportLeft) == 48, "Camera layout");
static_assert(offsetof(Camera, viewportTop) == 52, "Camera layout");
static_assert(offsetof(Camera, viewportRight) == 56, "Camera layout");
static_assert(offsetof(Camera, viewportBottom) == 60, "Camera layout");
static_assert(offsetof(Camera, projectionScale) == 68, "Camera layout");
static_assert(sizeof(Camera) == 72, "Camera layout");
