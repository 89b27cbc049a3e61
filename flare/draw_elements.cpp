#include "flare/lens_flare.h"
#include "flare/render_state_guard.h"
#include "flare/sprite_square.h"
#include "flare/viewport.h"
#include "platform/float4.h"

namespace {

using platform::Float4;
using platform::Int4;
using platform::Shuffle;

constexpr int32_t kLanes = 4;

// The frame's figures every element is laid out with.
struct Axis {
    Float4 originX, originY, axisX, axisY, width, alpha;
};

// The integer channel values go into 0xRRGGBB as r * 65536 + g * 256 + b, wrapping.
Int4 PackColour(Int4 r, Int4 g, Int4 b) {
    return platform::WrappingAdd(platform::WrappingAdd(platform::ShiftLeft(r, 16), platform::ShiftLeft(g, 8)), b);
}

// `kCount` elements from `e` at once, each lane the arithmetic of one element: x = centre +
// position * axis, y likewise, side = viewport width * relative size, each channel = colour
// * alpha. Lanes past the elements are laid out from zeros.
// Not inline: the drawing loop keeps its registers to itself.
template <int32_t kCount>
[[gnu::noinline]] void LayOut(const FlareElement* e, const Axis& a, Square* out) {
    static_assert(offsetof(FlareElement, relativeSize) == offsetof(FlareElement, axisPosition) + 4);
    static_assert(offsetof(FlareElement, green) == offsetof(FlareElement, axisPosition) + 12);
    const Float4 zero = platform::Splat(0.0f);
    // Rows of axisPosition, relativeSize, red, green, turned into columns.
    // lanes of rK: positionK sizeK redK greenK
    const Float4 r0 = platform::Load4(&e[0].axisPosition);
    const Float4 r1 = kCount > 1 ? platform::Load4(&e[1].axisPosition) : zero;
    const Float4 r2 = kCount > 2 ? platform::Load4(&e[2].axisPosition) : zero;
    const Float4 r3 = kCount > 3 ? platform::Load4(&e[3].axisPosition) : zero;
    // lanes: position0 position1 size0 size1, and position2 position3 size2 size3
    const Float4 t0 = Shuffle<0, 4, 1, 5>(r0, r1), t1 = Shuffle<0, 4, 1, 5>(r2, r3);
    // lanes: red0 red1 green0 green1, and red2 red3 green2 green3
    const Float4 t2 = Shuffle<2, 6, 3, 7>(r0, r1), t3 = Shuffle<2, 6, 3, 7>(r2, r3);
    // lanes: position0 position1 position2 position3
    const Float4 position = Shuffle<0, 1, 4, 5>(t0, t1);
    // lanes: size0 size1 size2 size3
    const Float4 relativeSize = Shuffle<2, 3, 6, 7>(t0, t1);
    // lanes: red0 red1 red2 red3
    const Float4 red = Shuffle<0, 1, 4, 5>(t2, t3);
    // lanes: green0 green1 green2 green3
    const Float4 green = Shuffle<2, 3, 6, 7>(t2, t3);
    const Float4 blue = {e[0].blue, kCount > 1 ? e[1].blue : 0.0f, kCount > 2 ? e[2].blue : 0.0f,
                         kCount > 3 ? e[3].blue : 0.0f};

    const Float4 x = platform::ToFloat4(platform::TruncateToInt32x4(a.originX + position * a.axisX));
    const Float4 y = platform::ToFloat4(platform::TruncateToInt32x4(a.originY + position * a.axisY));
    const Float4 side = platform::ToFloat4(platform::TruncateToInt32x4(a.width * relativeSize));
    const Int4 colour =
        PackColour(platform::TruncateToInt32x4(red * a.alpha), platform::TruncateToInt32x4(green * a.alpha),
                   platform::TruncateToInt32x4(blue * a.alpha));
    const Float4 h = side * platform::Splat(0.5f);
    // Columns of edges and colours turned into one square a row.
    const Float4 colours = __builtin_bit_cast(Float4, colour);
    const Float4 specular = platform::Splat(platform::BitsAsFloat(kSpriteSpecular));
    // x - h is x + (-h) exactly.
    const Float4 left = x - h, top = y - h, right = x + h, bottom = y + h;
    // lanes: left0 top0 left1 top1, and left2 top2 left3 top3
    const Float4 lt01 = Shuffle<0, 4, 1, 5>(left, top), lt23 = Shuffle<2, 6, 3, 7>(left, top);
    // lanes: right0 bottom0 right1 bottom1, and right2 bottom2 right3 bottom3
    const Float4 rb01 = Shuffle<0, 4, 1, 5>(right, bottom), rb23 = Shuffle<2, 6, 3, 7>(right, bottom);
    // lanes: colour0 specular colour1 specular, and colour2 specular colour3 specular
    const Float4 k01 = Shuffle<0, 4, 1, 5>(colours, specular), k23 = Shuffle<2, 6, 3, 7>(colours, specular);
    // Square K's edges, lanes leftK topK rightK bottomK, and its colours, lanes colourK specular
    // (then two lanes the drawing does not read).
    out[0] = {Shuffle<0, 1, 4, 5>(lt01, rb01), k01};
    if (kCount > 1) out[1] = {Shuffle<2, 3, 6, 7>(lt01, rb01), Shuffle<2, 3, 2, 3>(k01, k01)};
    if (kCount > 2) out[2] = {Shuffle<0, 1, 4, 5>(lt23, rb23), k23};
    if (kCount > 3) out[3] = {Shuffle<2, 3, 6, 7>(lt23, rb23), Shuffle<2, 3, 2, 3>(k23, k23)};
}

}  // namespace

void LensFlare::DrawElements(const DrawTarget& target, const Viewport& viewport, float drawX, float drawY) {
    screenCentre[0] = viewport.centreX;
    screenCentre[1] = viewport.centreY;
    axis[0] = drawX - screenCentre[0];
    axis[1] = drawY - screenCentre[1];

    const Axis along = {platform::Splat(screenCentre[0]),
                        platform::Splat(screenCentre[1]),
                        platform::Splat(axis[0]),
                        platform::Splat(axis[1]),
                        platform::Splat(static_cast<float>(viewport.width)),
                        platform::Splat(alpha)};
    Square squares[kFlareElementCount];
    static_assert(kFlareElementCount == 4 * kLanes + 1, "four full groups and one element");
    LayOut<kLanes>(&elements[0], along, &squares[0]);
    LayOut<kLanes>(&elements[4], along, &squares[4]);
    LayOut<kLanes>(&elements[8], along, &squares[8]);
    LayOut<kLanes>(&elements[12], along, &squares[12]);
    LayOut<1>(&elements[16], along, &squares[16]);

    // From here on only calls into the renderer, under the host's SSE state, with the module's
    // back only to cut a square.
    Renderer& frameRenderer = target.renderer;
    const Camera& frameCamera = target.camera;
    ViewportSeen seen = SeeViewport(frameCamera);
    platform::HostCall calls(target.arithmetic);
    RenderStateGuard states(frameRenderer);
    for (int32_t i = 0; i < kFlareElementCount; ++i) {
        DrawSquareUnderHostState(frameRenderer, frameCamera, target.arithmetic, seen, squares[i],
                                 textures[elements[i].textureIndex]);
    }
}
