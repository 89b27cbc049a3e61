#pragma once

#include "entity/entity.h"
#include "flare/draw_target.h"
#include "flare/flare_element.h"
#include "flare/flare_resources.h"
#include "host/camera.h"
#include "host/host.h"
#include "host/renderer.h"
#include "platform/float4.h"

struct Viewport;

// The lens-flare entity: follows a light, fades with its visibility and draws seventeen
// additively blended squares on the line from the light through the viewport centre.
class LensFlare : public Entity {
public:
    LensFlare();
    ~LensFlare() override;
    int32_t Init(Host* host) override;
    int32_t SetTimeStep(uint32_t milliseconds) override;
    int32_t Render(int32_t a, int32_t b) override;
    int32_t OnMessage(Message* message) override;

    // Draws one square centred on (x, y), clipped to the viewport, as the drawing pass draws
    // each of its squares; returns the second triangle's result. A frame does not call it: it
    // is the one-square form of the pass's cut and triangles, which the tests hold the pass to.
    int32_t DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture);

    // Lays the elements out on the axis from the draw position, lastScreenPosition, through the
    // viewport centre and draws them additively, with the renderer's states put back afterwards.
    void DrawElements(DrawTarget target, const Viewport& viewport);

    bool enabled;
    uint8_t reserved5[3];
    int32_t meteoId;
    int32_t textures[kFlareTextureCount];
    float lightPosition[3];
    float intensity;
    float fade;
    float timeStep;  // seconds
    float lastScreenPosition[2];
    float alpha;
    float screenCentre[2];
    float axis[2];
    int32_t sunVisible;
    Camera* camera;
    FlareElement elements[kFlareElementCount];
    Host* host;
    Renderer* renderer;

private:
    // True when the last Init got as far as the "meteo" lookup, so every pointer and texture
    // that a frame uses is in place.
    bool IsAttached() const {
        if (host == nullptr || renderer == nullptr || camera == nullptr) {
            return false;
        }
        // No texture handle negative: no sign bit set among the four.
        static_assert(kFlareTextureCount == 4, "the handles are read as one group of four");
        return !platform::AnySignBit(platform::LoadInt4(textures));
    }
};
static_assert(offsetof(LensFlare, enabled) == entity_field::kEnabled, "LensFlare layout");
static_assert(offsetof(LensFlare, meteoId) == entity_field::kMeteoId, "LensFlare layout");
static_assert(offsetof(LensFlare, textures) == entity_field::kTextures, "LensFlare layout");
static_assert(offsetof(LensFlare, lightPosition) == entity_field::kLightPosition, "LensFlare layout");
static_assert(offsetof(LensFlare, intensity) == entity_field::kIntensity, "LensFlare layout");
static_assert(offsetof(LensFlare, fade) == entity_field::kFade, "LensFlare layout");
static_assert(offsetof(LensFlare, timeStep) == entity_field::kTimeStep, "LensFlare layout");
static_assert(offsetof(LensFlare, lastScreenPosition) == entity_field::kLastScreenPosition, "LensFlare layout");
static_assert(offsetof(LensFlare, alpha) == entity_field::kAlpha, "LensFlare layout");
static_assert(offsetof(LensFlare, screenCentre) == entity_field::kScreenCentre, "LensFlare layout");
static_assert(offsetof(LensFlare, axis) == entity_field::kAxis, "LensFlare layout");
static_assert(offsetof(LensFlare, sunVisible) == entity_field::kSunVisible, "LensFlare layout");
static_assert(offsetof(LensFlare, camera) == entity_field::kCamera, "LensFlare layout");
static_assert(offsetof(LensFlare, elements) == entity_field::kElements, "LensFlare layout");
static_assert(offsetof(LensFlare, host) == entity_field::kHost, "LensFlare layout");
static_assert(offsetof(LensFlare, renderer) == entity_field::kRenderer, "LensFlare layout");
static_assert(sizeof(LensFlare) == entity_field::kSize, "LensFlare layout");
