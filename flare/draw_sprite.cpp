#include "flare/lens_flare.h"
#include "flare/sprite_square.h"

namespace {

using platform::Float4;
using platform::Int4;
using platform::Shuffle;

// A square as two lane pairs: low holds (left, top), high (right, bottom), and uvLow and uvHigh
// the texture coordinates at those edges.
struct ClipEdges {
    Float4 low, high, uvLow, uvHigh;
};

// Cuts the square to 0..width and 0..height: top, bottom, left, right, each step seeing the
// edges as the steps before left them. The horizontal and vertical steps touch different
// lanes, so top with left and then bottom with right is the same order. The new texture
// coordinate is the one the unclipped square has at the border, so the visible part of the
// texture keeps its place on the screen. The comparisons are strict: an edge exactly on the
// border stays.
void ClipToViewport(ClipEdges& e, Float4 limit) {
    const Float4 zero = platform::Splat(0.0f);
    const Float4 one = platform::Splat(1.0f);
    const Int4 cutLow = platform::Less(e.low, zero);
    const Int4 cutHigh = platform::Greater(e.high, limit);
    e.uvLow = platform::Select(cutLow, (zero - e.low) / (e.high - e.low), e.uvLow);
    e.low = platform::Select(cutLow, zero, e.low);
    e.uvHigh = platform::Select(cutHigh, e.uvLow + (limit - e.low) * (one - e.uvLow) / (e.high - e.low), e.uvHigh);
    e.high = platform::Select(cutHigh, limit, e.high);
}

}  // namespace

int32_t DrawClippedSquare(Renderer& renderer, SquareEdges edges, Float4 colours, Float4 size, int32_t texture) {
    using sprite_square::kDepthAndRhw;
    ClipEdges e = {edges, Shuffle<2, 3, 2, 3>(edges, edges), platform::Splat(0.0f), platform::Splat(1.0f)};
    ClipToViewport(e, Shuffle<2, 3, 2, 3>(size, size));
    const Float4 position[4] = {Shuffle<0, 1, 6, 7>(e.low, kDepthAndRhw),
                                Shuffle<0, 1, 6, 7>(Shuffle<4, 1, 4, 1>(e.low, e.high), kDepthAndRhw),
                                Shuffle<0, 1, 6, 7>(e.high, kDepthAndRhw),
                                Shuffle<0, 1, 6, 7>(Shuffle<0, 5, 0, 5>(e.low, e.high), kDepthAndRhw)};
    const Float4 rest[4] = {
        Shuffle<0, 1, 4, 5>(colours, e.uvLow), Shuffle<0, 1, 4, 5>(colours, Shuffle<4, 1, 4, 1>(e.uvLow, e.uvHigh)),
        Shuffle<0, 1, 4, 5>(colours, e.uvHigh), Shuffle<0, 1, 4, 5>(colours, Shuffle<0, 5, 0, 5>(e.uvLow, e.uvHigh))};
    return DrawTriangles(renderer, position, rest, texture);
}

int32_t LensFlare::DrawSprite(int32_t x, int32_t y, int32_t size, uint32_t colour, int32_t texture) {
    const Square square = {Float4{static_cast<float>(x), static_cast<float>(y), static_cast<float>(size) * 0.5f, 0.0f},
                           Float4{platform::BitsAsFloat(colour), platform::BitsAsFloat(kSpriteSpecular), 0.0f, 0.0f}};
    return DrawSquare(*renderer, *camera, square, texture);
}
