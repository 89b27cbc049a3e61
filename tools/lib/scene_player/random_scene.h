#pragma once

#include <stddef.h>
#include <stdint.h>

// Writes the scene of one seed: a host that may fail at any step of the attach, a camera with
// any position, angles, viewport and scale (NaN, infinities and integer extremes included), a
// run of light positions, switches, time steps up to 2^32 - 1 ms, ray results and frames, an
// entity attached again after the host changed it, and crowds of entities. The same seed
// gives the same scene in every build.
size_t WriteRandomScene(uint32_t seed, char* buffer, size_t capacity);

// What the scenes reach besides the awkward values, as docs/scenes.md lists it.
namespace random_scene {
// Viewports of any size a window can take, up to this side, and the real screens among them.
constexpr int32_t kWidestViewport = 16384;
constexpr int32_t kTallestViewport = 8640;
struct ScreenSize {
    int32_t width, height;
};
constexpr ScreenSize kScreens[] = {{1366, 768},  {1600, 900},  {2560, 1080}, {2560, 1440}, {3440, 1440},
                                   {3840, 1600}, {3840, 2160}, {5120, 1440}, {5120, 2880}, {7680, 4320}};
// Camera scales (zoom) from a wide angle of almost 180 degrees to a telescope's.
constexpr float kLeastScale = 0.01f;
constexpr float kMostScale = 1000.0f;
// A crowd: as many entities alive at once as a scene may keep, each with a light of its own.
constexpr int32_t kLargestCrowd = 64;
}  // namespace random_scene
