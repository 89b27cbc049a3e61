#pragma once

#include <string>
#include <vector>

#include "camera_paths.h"
#include "flare_look.h"
#include "image.h"
#include "scene_renderer.h"

struct NamedPicture {
    std::string name;  // a file name without its extension
    Image picture;
};

// What the preview shows of the flare on one renderer: four stills (the sun high, near a
// corner, half off screen, and fading behind the tower on the way along the path) and every
// frame of the path. Each still and the path start from a new flare.
struct PreviewPictures {
    std::vector<NamedPicture> stills;
    std::vector<Image> pathFrames;
};

// The stills' names, in the order they are drawn.
constexpr const char* kStillNames[] = {"sun-high", "sun-near-corner", "sun-half-off-screen", "sun-behind-tower-fading"};

// False, with the reason, when the module cannot be created or attached.
bool ModuleAttaches(SceneRenderer& renderer, const FlareLook& look, std::string& problem);

PreviewPictures DrawPreviewPictures(SceneRenderer& renderer, const FlareLook& look, const std::string& path,
                                    int frames);

// Writes each still as FOLDER/NAME.png and the path's contact sheet as FOLDER/contact-sheet.png;
// false when one of them could not be written.
bool WritePreviewPictures(const PreviewPictures& pictures, const std::string& folder, const char* program);

// The sun held at one place long enough for the flare to fade in fully.
Image DrawStill(SceneRenderer& renderer, const FlareLook& look, SkyDirection sun, const CameraPose& pose);

// The sky direction the sweep's camera shows at screen point (x, y).
SkyDirection SweepDirectionAt(SceneRenderer& renderer, float x, float y);

// What the caption bar says in frame `index`.
std::string FrameCaption(int index);
