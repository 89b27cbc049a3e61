#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/lib/preview_world/camera_paths.h"
#include "tools/lib/preview_world/flare_look.h"
#include "tools/lib/preview_world/image.h"
#include "tools/lib/preview_world/scene_renderer.h"

// What the preview wrote of the flare on one renderer: four stills (the sun high, near a corner,
// half off screen, and fading behind the tower on the way along the path) and the path's
// contact sheet. Each still and the path start from a new flare.
struct PreviewPictures {
    int stills = 0;  // written
    int framesWithTheSunVisible = 0;
    bool written = true;  // false when a picture could not be written or made
};

// Takes each frame of the path as it is drawn; false stops the path.
using PathFrameSink = std::function<bool(int index, const Image& frame)>;

// The stills' names, in the order they are drawn.
constexpr const char* kStillNames[] = {"sun-high", "sun-near-corner", "sun-half-off-screen", "sun-behind-tower-fading"};

// False, with the reason, when the module cannot be created or attached.
bool ModuleAttaches(SceneRenderer& renderer, const FlareLook& look, std::string& problem);

// Draws the stills and the path, writing each still as FOLDER/NAME.png as soon as it is drawn
// and the contact sheet as FOLDER/contact-sheet.png at the end. The path's frames go to
// `eachFrame` as they are drawn; only the contact sheet's small tiles are kept, so memory does
// not grow with the count or the size of the frames.
PreviewPictures WritePreviewPictures(SceneRenderer& renderer, const FlareLook& look, const std::string& path,
                                     int frames, const std::string& folder, const char* program,
                                     const PathFrameSink& eachFrame = nullptr);

// The sun held at one place long enough for the flare to fade in fully.
Image DrawStill(SceneRenderer& renderer, const FlareLook& look, SkyDirection sun, const CameraPose& pose);

// The sky direction the sweep's camera shows at screen point (x, y).
SkyDirection SweepDirectionAt(SceneRenderer& renderer, float x, float y);

// What the caption bar says in frame `index`.
std::string FrameCaption(int index);
