#pragma once

constexpr float kFadeRatePerSecond = 3.0f;
constexpr float kFullFade = 1.0f;
constexpr float kNoFade = 0.0f;

// Moves the fade toward 1 while the light is visible and toward 0 while it is hidden, at
// kFadeRatePerSecond, so a full fade takes a third of a second of time steps.
inline float FadeToward(float fade, bool visible, float timeStep) {
    const float change = timeStep * kFadeRatePerSecond;
    if (visible) {
        const float raised = fade + change;
        return raised > kFullFade ? kFullFade : raised;
    }
    const float lowered = fade - change;
    return lowered < kNoFade ? kNoFade : lowered;
}
