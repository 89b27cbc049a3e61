/*
 * Runs one flare entity inside a software-rendered preview scene. The constructor sets up the
 * camera, textures and ray test and creates the entity. Each Frame then poses the camera, sends
 * the light position and time step, draws the world and lets the entity render over it; the first
 * one also attaches the entity to its host.
 */
#include "preview_session.h"

#include <cstdint>

#include "entity_calls.h"
#include "host/message.h"
#include "tools/host_doubles/light_message.h"

PreviewSession::PreviewSession(SceneRenderer& renderer, const std::string& textureFolder)
    : renderer_(renderer), scene_(DefaultScene()) {
    camera_.viewportRight = renderer.Width();
    camera_.viewportBottom = renderer.Height();
    camera_.projectionScale = kProjectionScale;
    camera_.position[1] = 2.0f;
    renderer_.SetFlareTextures(LoadFlareTextures(textureFolder, problem_));
    // The callback captures this, so the destructor takes it out again: the renderer is only held
    // by reference and can outlive the session.
    renderer_.SetRayTest([this](const float* from, const float* to) { return OcclusionRatio(scene_, from, to); });
    entity_ = entity_calls::Create();
    if (entity_ == nullptr) {
        problem_ = "the factory returned null";
    }
}

PreviewSession::~PreviewSession() {
    renderer_.SetRayTest(nullptr);
    if (entity_ != nullptr) {
        entity_calls::Destroy(entity_);
    }
}

void PreviewSession::SetEnabled(bool enabled) {
    Message message = {0, MSG_ENABLE, 0, 0, enabled ? 1u : 0u};
    if (entity_ != nullptr) {
        entity_calls::OnMessage(entity_, &message);
    }
}

void PreviewSession::Frame(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds,
                           const std::string& caption) {
    if (entity_ == nullptr) {
        return;
    }
    if (host_ == nullptr) {
        // Attached at the first frame, as the host does once its world is loaded.
        host_ = std::make_unique<PreviewHost>(renderer_, camera_);
        attached_ = entity_calls::Init(entity_, host_.get()) == 1;
        // An earlier problem, such as an unreadable texture, is kept in preference to this one.
        if (!attached_ && problem_.empty()) {
            problem_ = "the flare did not attach";
        }
    }
    camera_.pitch = pose.pitch;
    camera_.yaw = pose.yaw;
    camera_.roll = pose.roll;

    float sunPosition[3];
    SunPosition(scene_, sun, sunPosition);
    LightMessage light(sunPosition[0], sunPosition[1], sunPosition[2]);
    entity_calls::OnMessage(entity_, light.get());
    entity_calls::SetTimeStep(entity_, milliseconds);

    renderer_.BeginFrame(0, 0, 0);
    SetHostStates(renderer_);
    DrawWorld(renderer_, camera_, scene_, sunPosition);
    entity_calls::Render(entity_);
    // Put together after Render and drawn last, so the caption lies over the flare.
    const std::string text = caption + (SunVisible() ? "   sun visible" : "   sun hidden");
    DrawCaption(renderer_, camera_, text.c_str());
    renderer_.EndFrame();
}
