#pragma once

#include <memory>
#include <string>

#include "tools/lib/preview_world/flare_look.h"
#include "tools/lib/preview_world/preview_host.h"
#include "tools/lib/preview_world/preview_scene.h"
#include "tools/lib/preview_world/scene_renderer.h"

struct CameraPose {
    float pitch;
    float yaw;
    float roll;
};

// The host's camera record for a frame of width x height seen from `pose`.
Camera PreviewCamera(int width, int height, const CameraPose& pose);

// One lens flare driven as the host drives it: made by the factory, attached, told the light
// position and the time step, and rendered every frame between the host's own drawing.
class PreviewSession {
public:
    static constexpr float kProjectionScale = 1.2f;

    explicit PreviewSession(SceneRenderer& renderer, const FlareLook& look = {});
    ~PreviewSession();
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // False when the module could not be created or attached (known after the first frame).
    bool Attached() const { return attached_; }
    const std::string& Problem() const { return problem_; }

    // Draws one frame `milliseconds` after the last one; the caption bar shows `caption` and
    // whether the module found the sun visible.
    void Frame(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds, const std::string& caption);
    // The flare's part of a frame alone, for a host that draws around it itself: the camera
    // at `pose`, the light where the sun is, the time step, and Render.
    void RenderFlare(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds);
    void SetEnabled(bool enabled);
    // Draws `elements` from the next frame on, in this entity and after any later attach.
    void SetElements(const ElementTable& elements);

    const Image& Picture() { return renderer_.Picture(); }
    bool SunVisible() const { return host_ != nullptr && host_->sunVisible; }
    Camera& CameraRecord() { return camera_; }

private:
    // Attaches at the first call, then poses the camera and tells the flare the light and the
    // time step; false when there is no flare.
    bool Advance(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds, float sunPosition[3]);

    SceneRenderer& renderer_;
    Camera camera_ = {};
    PreviewScene scene_;
    std::unique_ptr<PreviewHost> host_;
    void* entity_ = nullptr;
    std::optional<ElementTable> elements_;
    bool attached_ = false;
    std::string problem_;
};
