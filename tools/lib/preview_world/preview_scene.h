#pragma once

#include <vector>

#include "host/camera.h"
#include "tools/lib/preview_world/scene_renderer.h"

// A direction in the world: azimuth in radians toward +x from +z, elevation above the horizon.
struct SkyDirection {
    float azimuth;
    float elevation;
};

// An axis-aligned box that hides the sun from the rays that cross it.
struct Occluder {
    float min[3];
    float max[3];
};

// The world the preview host shows: sky, ground, a sun far away and a few buildings.
struct PreviewScene {
    std::vector<Occluder> occluders;
    float sunDistance = 10000.0f;
};

PreviewScene DefaultScene();

// The sun's world position for a direction.
void SunPosition(const PreviewScene& scene, SkyDirection direction, float position[3]);

// The direction whose point at infinity the camera shows at screen point (x, y).
SkyDirection DirectionAtScreen(const Camera& camera, float x, float y);

// What the host's renderer answers for the module's occlusion ray: the fraction of the ray
// travelled before the first box it meets, or 2 when it meets none.
float OcclusionRatio(const PreviewScene& scene, const float from[3], const float to[3]);

// The host's own drawing, before the module renders: sky, sun disc, ground and buildings.
void DrawWorld(SceneRenderer& renderer, const Camera& camera, const PreviewScene& scene, const float sun[3]);

// The host's caption bar, drawn after the module with the states the module left.
// The height in pixels of the caption bar DrawCaption lays over the bottom of the picture.
constexpr int kCaptionBarHeight = 16;
void DrawCaption(SceneRenderer& renderer, const Camera& camera, const char* text);

// Text in the host's font at (x, y), `scale` pixels a font unit, with the current states.
void DrawText(SceneRenderer& renderer, float x, float y, float scale, const char* text, uint32_t colour);

// The states the host sets at the start of each frame.
void SetHostStates(SceneRenderer& renderer);
