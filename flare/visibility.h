#pragma once

#include "flare/sun_projection.h"
#include "flare/viewport.h"
#include "platform/platform.h"

// A ray result above this is a clear view; anything else, NaN included, is blocked.
constexpr float kClearViewThreshold = 1.0f;

// The light can be seen when it is above the horizon, in front of the camera and inside a
// viewport that has an area (bounds included); then the renderer's ray test decides. A
// viewport without width or height shows nothing: every light would project onto its one
// point. Module arithmetic.
inline bool IsOnScreen(const float lightPosition[3], const SunProjection& projection, const Viewport& viewport) {
    // Every comparison with NaN is false, so a light with any NaN in its figures is hidden.
    return lightPosition[1] >= 0.0f && projection.depth >= 0.0f && viewport.width > 0 && viewport.height > 0 &&
           projection.screenX >= 0.0f && projection.screenX <= static_cast<float>(viewport.width) &&
           projection.screenY >= 0.0f && projection.screenY <= static_cast<float>(viewport.height);
}

// Whether the ray test's result is a clear view, clearance > kClearViewThreshold, decided on
// its bits with integer instructions: it runs among the host's calls, under the host's SSE
// state, where a float comparison could raise a flag of the module's or trap. Floats above
// 1 up to +infinity are exactly the bit patterns above 1's up to infinity's; negatives have
// the sign bit, NaNs lie above infinity.
inline bool IsClearView(float clearance) {
    constexpr uint32_t kThresholdBits = platform::BitCast<uint32_t>(kClearViewThreshold);
    constexpr uint32_t kInfinityBits = 0x7f800000u;
    const uint32_t bits = platform::BitCast<uint32_t>(clearance);
    return bits > kThresholdBits && bits <= kInfinityBits;
}
