/*
 * Drives one flare entity through its life: the constructor creates it, the first frame attaches
 * it to a host, and the destructor destroys it. Frame and RenderFlare both go through Advance,
 * which attaches when needed, poses the camera and passes on the light and the time step; they
 * render only when it returns true. The renderer is held by reference and its ray test calls back
 * into this session, so the renderer must outlive the session.
 */
#include "tools/lib/preview_world/preview_session.h"

#include <cstdint>

#include "host/message.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/host_doubles/light_message.h"

namespace {

constexpr float kEyeHeight = 2.0f;

}  // namespace

Camera PreviewCamera(int width, int height, const CameraPose& pose) {
    Camera camera = {};
    camera.viewportRight = width;
    camera.viewportBottom = height;
    camera.projectionScale = PreviewSession::kProjectionScale;
    camera.position[1] = kEyeHeight;
    camera.pitch = pose.pitch;
    camera.yaw = pose.yaw;
    camera.roll = pose.roll;
    return camera;
}

PreviewSession::PreviewSession(SceneRenderer& renderer, const FlareLook& look)
    : renderer_(renderer), scene_(DefaultScene()), elements_(look.elements) {
    camera_ = PreviewCamera(renderer.Width(), renderer.Height(), CameraPose{0.0f, 0.0f, 0.0f});
    renderer_.SetFlareTextures(look.textures.empty() ? BuiltInFlareTextures() : look.textures);
    // The callback captures `this` and reads scene_ at each ray, so changes to the scene need no
    // new callback.
    renderer_.SetRayTest([this](const float* from, const float* to) { return OcclusionRatio(scene_, from, to); });
    entity_ = entity_calls::Create();
    if (entity_ == nullptr) {
        problem_ = "the factory returned null";
    }
}

PreviewSession::~PreviewSession() {
    // The renderer lives on after the session, so the callback must be gone before scene_ is.
    renderer_.SetRayTest(nullptr);
    if (entity_ != nullptr) {
        entity_calls::Destroy(entity_);
    }
}

void PreviewSession::SetElements(const ElementTable& elements) {
    elements_ = elements;
    // Before the first frame there is no host, and the table just waits in elements_ until Advance
    // writes it after Init.
    if (entity_ != nullptr && host_ != nullptr) {
        entity_calls::WriteElements(entity_, elements);
    }
}

void PreviewSession::SetEnabled(bool enabled) {
    Message message = {0, MSG_ENABLE, 0, 0, enabled ? 1u : 0u};
    if (entity_ != nullptr) {
        entity_calls::OnMessage(entity_, &message);
    }
}

bool PreviewSession::Advance(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds, float sunPosition[3]) {
    if (entity_ == nullptr) {
        return false;
    }
    if (host_ == nullptr) {
        // Attached at the first frame, as the host does once its world is loaded.
        host_ = std::make_unique<PreviewHost>(renderer_, camera_);
        // Since host_ is now set, Init is not tried again; a failed attach is recorded in
        // attached_ and problem_, and the frame goes on.
        attached_ = entity_calls::Init(entity_, host_.get()) == 1;
        if (elements_) {
            entity_calls::WriteElements(entity_, *elements_);
        }
        if (!attached_ && problem_.empty()) {
            problem_ = "the flare did not attach";
        }
    }
    // The viewport follows the picture, as a host's does when its window changes size.
    camera_.viewportRight = renderer_.Width();
    camera_.viewportBottom = renderer_.Height();
    camera_.pitch = pose.pitch;
    camera_.yaw = pose.yaw;
    camera_.roll = pose.roll;
    // Frame gives this same position to DrawWorld, so the drawn sun and the light told to the
    // flare agree.
    SunPosition(scene_, sun, sunPosition);
    LightMessage light(sunPosition[0], sunPosition[1], sunPosition[2]);
    entity_calls::OnMessage(entity_, light.get());
    entity_calls::SetTimeStep(entity_, milliseconds);
    return true;
}

void PreviewSession::Frame(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds,
                           const std::string& caption) {
    // Left unset when Advance returns false, so it may be read only after a true result.
    float sunPosition[3];
    if (!Advance(pose, sun, milliseconds, sunPosition)) {
        return;
    }
    renderer_.BeginFrame(0, 0, 0);
    SetHostStates(renderer_);
    DrawWorld(renderer_, camera_, scene_, sunPosition);
    entity_calls::Render(entity_);
    // Put together after Render, so that sunVisible is read once the module has had its turn in
    // this frame.
    const std::string text = caption + (SunVisible() ? "   sun visible" : "   sun hidden");
    DrawCaption(renderer_, camera_, text.c_str());
    renderer_.EndFrame();
}

void PreviewSession::RenderFlare(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds) {
    float sunPosition[3];
    if (Advance(pose, sun, milliseconds, sunPosition)) {
        entity_calls::Render(entity_);
    }
}
