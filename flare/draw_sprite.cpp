#include "flare/lens_flare.h"
#include "flare/sprite_square.h"
#include "flare/viewport.h"

using platform::Float4;

// One square as the drawing pass draws its squares: whole when it fits the viewport as the
// camera has it now, cut to it when it does not.
int32_t LensFlare::DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture) {
    platform::ModuleArithmetic arithmetic;
    const Viewport viewport = ReadViewport(*camera);
    const float cx = static_cast<float>(x), cy = static_cast<float>(y), h = static_cast<float>(size) * 0.5f;
    const Square square = {Float4{cx - h, cy - h, cx + h, cy + h},
                           Float4{platform::BitsAsFloat(colour), platform::BitsAsFloat(kSpriteSpecular), 0.0f, 0.0f},
                           texture,
                           {}};
    const Float4 rectangle = CutRectangle(viewport);
    const bool cut = sprite_square::NeedsCut(square.edges, rectangle);
    const sprite_square::SquareCut cutSquare =
        cut ? sprite_square::CutOf(square.edges, rectangle) : sprite_square::SquareCut{};
    // Only calls into the renderer from here on, under the host's SSE state.
    arithmetic.HandBack();
    const Square* record = &square;
    if (cut) {
        const sprite_square::SquareCut* cutRecord = &cutSquare;
        return sprite_square::DrawCutSquare(*renderer, record, cutRecord);
    }
    return sprite_square::DrawWholeSquare(*renderer, record);
}
