/*
 * Sets up the flare entity and takes in its inputs. Init gathers the renderer, camera, textures
 * and element table, SetTimeStep records the step in seconds, and OnMessage updates the light
 * position and the switch. The results stay in the entity's fields, where IsAttached and
 * DrawElements read what Init stored.
 */
#include "flare/lens_flare.h"

#include "host/message.h"
#include "platform/format.h"
#include "platform/mxcsr.h"

namespace {

constexpr int32_t kLensFlareKind = 17;
constexpr float kIntensity = 0.5f;
constexpr float kMillisecondsToSeconds = 0.001f;
constexpr const char* kMeteoName = "meteo";
constexpr int32_t kRendererSubsystem = 2;
constexpr int32_t kMainCamera = 0;
constexpr int32_t kNoEntity = -1;
constexpr uint32_t kEnableFlagMask = 0xffu;  // the enable switch is its data's low byte

}  // namespace

// The null pointers and negative texture handles keep IsAttached false until Init replaces them.
LensFlare::LensFlare()
    : enabled(true),
      reserved5(),
      meteoId(kNoEntity),
      textures{-1, -1, -1, -1},
      lightPosition(),
      intensity(0.0f),
      fade(0.0f),
      timeStep(0.0f),
      lastScreenPosition(),
      alpha(0.0f),
      screenCentre(),
      axis(),
      sunVisible(0),
      camera(nullptr),
      elements(),
      host(nullptr),
      renderer(nullptr) {}

// The entity borrows everything it got from the host and releases none of it.
LensFlare::~LensFlare() = default;

int32_t LensFlare::Init(Host* attachedHost) {
    host = attachedHost;
    if (host == nullptr) {
        return 0;
    }
    kind = kLensFlareKind;
    renderer = host->GetRenderer(host->GetSubsystem(kRendererSubsystem));
    if (renderer == nullptr) {
        return 0;
    }
    camera = host->GetCamera(kMainCamera);
    if (camera == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < kFlareTextureCount; ++i) {
        char fileName[platform::kNameBufferSize];
        platform::FormatName(fileName, kFlareTextureNameFormat, i);
        // The handle is stored before it is tested, so a failed load leaves a negative one behind
        // and IsAttached turns false even after an earlier successful Init.
        textures[i] = renderer->LoadTexture(fileName);
        if (textures[i] < 0) {
            return 0;
        }
    }
    intensity = kIntensity;
    for (int32_t i = 0; i < kFlareElementCount; ++i) {
        elements[i] = kFlareElements[i];
    }
    timeStep = 0.0f;
    alpha = 0.0f;
    fade = 0.0f;
    meteoId = host->FindEntity(kMeteoName, 0);
    // Everything else is in place by now, so a failed lookup answers 0 yet leaves IsAttached true.
    return meteoId != kNoEntity ? 1 : 0;
}

int32_t LensFlare::SetTimeStep(uint32_t milliseconds) {
    platform::ModuleArithmetic arithmetic;
    // For example, 16 ms becomes about 0.016 s, for which FadeToward moves the fade by about
    // 0.048.
    timeStep = static_cast<float>(milliseconds) * kMillisecondsToSeconds;
    return 1;
}

// Replaces the map lookup of MessageTarget: unknown codes answer 1 and a null message -1.
int32_t LensFlare::OnMessage(Message* message) {
    if (message == nullptr) {
        return -1;
    }
    switch (message->code) {
        case MSG_LIGHT_POSITION: {
            // Windows never maps the lowest 64 KiB, so such an address cannot hold the block.
            if (message->data < kLowestMappedAddress) {
                return 0;
            }
            // The host may hand any address: the block is copied without assuming alignment.
            const auto* block = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(message->data));
            // The position is the three floats after the block's first four bytes.
            platform::CopyBytes(lightPosition, block + sizeof(uint32_t), sizeof lightPosition);
            break;
        }
        // For example, 0x100 switches off and 0x101 on.
        case MSG_ENABLE: enabled = (message->data & kEnableFlagMask) != 0; break;
        default: break;
    }
    return 1;
}
