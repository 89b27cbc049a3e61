#include "flare/lens_flare.h"
#include "flare/render_state_guard.h"
#include "flare/sprite_square.h"
#include "flare/viewport.h"
#include "platform/float4.h"

namespace {

uint32_t SpriteColour(const FlareElement& element, float alpha) {
    const uint32_t r = static_cast<uint32_t>(platform::TruncateToInt32(element.red * alpha));
    const uint32_t g = static_cast<uint32_t>(platform::TruncateToInt32(element.green * alpha));
    const uint32_t b = static_cast<uint32_t>(platform::TruncateToInt32(element.blue * alpha));
    return r * 65536u + g * 256u + b;
}

}  // namespace

void LensFlare::DrawElements(const Viewport& viewport, float drawX, float drawY) {
    using platform::Float4;
    screenCentre[0] = viewport.centreX;
    screenCentre[1] = viewport.centreY;
    axis[0] = drawX - screenCentre[0];
    axis[1] = drawY - screenCentre[1];

    RenderStateGuard states(*renderer);
    // Lanes: the element's x, y and side, each truncated to an integer as the sprite takes it.
    const Float4 origin = {screenCentre[0], screenCentre[1], 0.0f, 0.0f};
    const Float4 reach = {axis[0], axis[1], static_cast<float>(viewport.width), 0.0f};
    for (const FlareElement& element : elements) {
        const Float4 along = {element.axisPosition, element.axisPosition, element.relativeSize, 0.0f};
        const Float4 placed = platform::ToFloat4(platform::TruncateToInt32x4(origin + along * reach));
        // The centre keeps lanes 0 and 1; the side lane times 0 is 0, as the side is finite.
        const Float4 centre = placed * Float4{1.0f, 1.0f, 0.0f, 0.0f};
        DrawSquare(*renderer, *camera, centre, placed[2] * 0.5f, SpriteColour(element, alpha),
                   textures[element.textureIndex]);
    }
}
