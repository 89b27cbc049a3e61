#include "flare/lens_flare.h"
#include "flare/render_state_guard.h"
#include "flare/viewport.h"
#include "platform/maths.h"

namespace {

uint32_t SpriteColour(const FlareElement& element, float alpha) {
    const uint32_t r = static_cast<uint32_t>(platform::TruncateToInt32(element.red * alpha));
    const uint32_t g = static_cast<uint32_t>(platform::TruncateToInt32(element.green * alpha));
    const uint32_t b = static_cast<uint32_t>(platform::TruncateToInt32(element.blue * alpha));
    return r * 65536u + g * 256u + b;
}

}  // namespace

void LensFlare::DrawElements(const Viewport& viewport, float drawX, float drawY) {
    screenCentre[0] = viewport.centreX;
    screenCentre[1] = viewport.centreY;
    axis[0] = drawX - screenCentre[0];
    axis[1] = drawY - screenCentre[1];

    RenderStateGuard states(*renderer);
    for (const FlareElement& element : elements) {
        const float ex = screenCentre[0] + element.axisPosition * axis[0];
        const float ey = screenCentre[1] + element.axisPosition * axis[1];
        const float side = static_cast<float>(viewport.width) * element.relativeSize;
        DrawSprite(platform::TruncateToInt32(ex), platform::TruncateToInt32(ey), platform::TruncateToInt32(side),
                   SpriteColour(element, alpha), textures[element.textureIndex]);
    }
}
