#include "flare/lens_flare.h"
#include "flare/sprite_square.h"

using platform::Float4;

int32_t LensFlare::DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture) {
    platform::ModuleArithmetic arithmetic;
    const float cx = static_cast<float>(x), cy = static_cast<float>(y), h = static_cast<float>(size) * 0.5f;
    const Square square = {Float4{cx - h, cy - h, cx + h, cy + h},
                           Float4{platform::BitsAsFloat(colour), platform::BitsAsFloat(kSpriteSpecular), 0.0f, 0.0f},
                           texture,
                           {}};
    return DrawSquare({*renderer, *camera, arithmetic}, square);
}
