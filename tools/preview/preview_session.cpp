/*
 * Drives the flare entity against a software renderer. The constructor prepares the camera,
 * textures, ray test and entity; each frame then gives the entity the sun's position and a time
 * step, draws the world and lets the entity draw over it. The host is attached inside the first
 * frame, so a failed attach shows up only then, as text in problem_.
 */
#include "preview_session.h"

#include <cstdint>

#include "flare/factory.h"
#include "host/message.h"
#include "tools/host_doubles/light_message.h"

namespace {

std::vector<Texture> FlareTextures(const std::string& folder, std::string& problem) {
    std::vector<Texture> textures;
    for (int i = 0; i < 4; ++i) {
        Texture texture;
        if (folder.empty()) {
            texture = MakeFlareTexture(i);
        } else {
            const std::string path = folder + "/lensflare" + std::to_string(i) + ".png";
            if (!LoadTexturePng(path, texture)) {
                // One unreadable file discards the textures already loaded, so the renderer gets
                // all four or none.
                problem = "cannot read " + path;
                return {};
            }
        }
        textures.push_back(std::move(texture));
    }
    return textures;
}

constexpr float kProjectionScale = 1.2f;

}  // namespace

PreviewSession::PreviewSession(int width, int height, const std::string& textureFolder)
    : renderer_(width, height), scene_(DefaultScene()) {
    camera_.viewportRight = width;
    camera_.viewportBottom = height;
    camera_.projectionScale = kProjectionScale;
    camera_.position[1] = 2.0f;
    renderer_.SetFlareTextures(FlareTextures(textureFolder, problem_));
    // The callback captures this, so the session must stay at its address for as long as the
    // renderer can call it.
    renderer_.SetRayTest([this](const float* from, const float* to) { return OcclusionRatio(scene_, from, to); });
    entity_ = CreateEntity(nullptr);
    if (entity_ == nullptr) {
        problem_ = "the factory returned null";
    }
}

PreviewSession::~PreviewSession() { delete entity_; }

void PreviewSession::SetEnabled(bool enabled) {
    Message message = {0, MSG_ENABLE, 0, 0, enabled ? 1u : 0u};
    entity_->OnMessage(&message);
}

void PreviewSession::Frame(const CameraPose& pose, SkyDirection sun, uint32_t milliseconds,
                           const std::string& caption) {
    if (entity_ == nullptr) {
        return;
    }
    if (host_ == nullptr) {
        // Attached at the first frame, when the renderer the module is given is known.
        host_ = std::make_unique<PreviewHost>(ModuleRenderer(), camera_);
        attached_ = entity_->Init(host_.get()) == 1;
        // A texture problem noted by the constructor is kept rather than replaced by this later
        // failure.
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
    // Sent before Render, so that the flare is drawn for this frame's sun and not the previous
    // one's.
    entity_->OnMessage(light.get());
    entity_->SetTimeStep(milliseconds);

    renderer_.Clear(0, 0, 0);
    SetHostStates(renderer_);
    DrawWorld(renderer_, camera_, scene_, sunPosition);
    entity_->Render(0, 0);
    const std::string text = caption + (SunVisible() ? "   sun visible" : "   sun hidden");
    DrawCaption(renderer_, camera_, text.c_str());
}
