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

// The frame's figures every element is laid out with, and the viewport's width and height as
// the squares are tested against it.
struct LayOutFigures {
    Float4 originX, originY, axisX, axisY, width, alpha, viewportWidth, viewportHeight;
};

// The integer channel values go into 0xRRGGBB as r * 65536 + g * 256 + b, wrapping.
Int4 PackColour(Int4 r, Int4 g, Int4 b) {
    return platform::WrappingAdd(platform::WrappingAdd(platform::ShiftLeft(r, 16), platform::ShiftLeft(g, 8)), b);
}

// `kCount` elements from `e` at once, each lane the arithmetic of one element: x = centre +
// position * axis, y likewise, side = viewport width * relative size, each channel = colour
// * alpha. Lanes past the elements are laid out from zeros. Returns bit i set where square i
// crosses the border of the viewport, as NeedsCut finds it.
template <int32_t kCount>
PLATFORM_ALWAYS_INLINE uint32_t LayOut(const FlareElement* e, const LayOutFigures& a, Square* out) {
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
    const Float4 colours = platform::BitCast<Float4>(colour);
    const Float4 specular = platform::Splat(platform::BitsAsFloat(kSpriteSpecular));
    // x - h is x + (-h) exactly.
    const Float4 left = x - h, top = y - h, right = x + h, bottom = y + h;
    // lanes: left0 top0 left1 top1, and left2 top2 left3 top3
    const Float4 lt01 = Shuffle<0, 4, 1, 5>(left, top), lt23 = Shuffle<2, 6, 3, 7>(left, top);
    // lanes: right0 bottom0 right1 bottom1, and right2 bottom2 right3 bottom3
    const Float4 rb01 = Shuffle<0, 4, 1, 5>(right, bottom), rb23 = Shuffle<2, 6, 3, 7>(right, bottom);
    // lanes: colour0 specular colour1 specular, and colour2 specular colour3 specular
    const Float4 k01 = Shuffle<0, 4, 1, 5>(colours, specular), k23 = Shuffle<2, 6, 3, 7>(colours, specular);
    // Square K's edges, lanes leftK topK rightK bottomK, and its colours.
    const Float4 edges[4] = {Shuffle<0, 1, 4, 5>(lt01, rb01), Shuffle<2, 3, 6, 7>(lt01, rb01),
                             Shuffle<0, 1, 4, 5>(lt23, rb23), Shuffle<2, 3, 6, 7>(lt23, rb23)};
    // lanes: colourK specular 0 0
    const Float4 k[4] = {Shuffle<0, 1, 4, 5>(k01, zero), Shuffle<2, 3, 4, 5>(k01, zero), Shuffle<0, 1, 4, 5>(k23, zero),
                         Shuffle<2, 3, 4, 5>(k23, zero)};
    for (int32_t i = 0; i < kCount; ++i) {
        out[i].edges = edges[i];
        out[i].colours = k[i];
    }
    // left < 0, top < 0, width < right, height < bottom, in any lane.
    const Int4 crosses =
        platform::Or(platform::Or(platform::Less(left, zero), platform::Less(top, zero)),
                     platform::Or(platform::Less(a.viewportWidth, right), platform::Less(a.viewportHeight, bottom)));
    return static_cast<uint32_t>(platform::SignBits(crosses)) & ((1u << kCount) - 1u);
}

// The rest of the pass's squares once the viewport has changed in the middle of it: each tested
// against the viewport as the camera has it at that square, read again whenever it is not the
// one last read (`edges`, cut rectangle `size`), and cut under the module's SSE state.
PLATFORM_NOINLINE void DrawInChangedViewport(Renderer& renderer, const Camera& camera,
                                             platform::ModuleArithmetic& arithmetic, platform::Int4 edges,
                                             platform::Float4 size, const Square* square, const Square* end) {
    for (; square != end; ++square) {
        if (!ViewportUnchanged(camera, edges)) {
            platform::ArithmeticInsideHostCall step(arithmetic);
            const Viewport viewport = ReadViewport(camera);
            edges = viewport.edges;
            size = CutRectangle(viewport);
        }
        if (sprite_square::NeedsCut(square->edges, size)) {
            sprite_square::SquareCut cut;
            {
                platform::ArithmeticInsideHostCall step(arithmetic);
                cut = sprite_square::CutOf(square->edges, size);
            }
            const sprite_square::SquareCut* record = &cut;
            sprite_square::DrawCutSquare(renderer, square, record);
        } else {
            sprite_square::DrawWholeSquare(renderer, square);
        }
    }
}

// The squares of the pass, under the host's SSE state. The camera's viewport is compared, for
// every square, with the one the squares were laid out in; while it stays the same, bit i of
// `crossing` says that square i crosses its border, and such squares are drawn as the next of
// `cuts`, made beforehand.
PLATFORM_NOINLINE void DrawSquares(Renderer& renderer, const Camera& camera, platform::ModuleArithmetic& arithmetic,
                                   const platform::Int4 edges, const platform::Float4 size, const Square* squares,
                                   const sprite_square::SquareCut* cuts, uint32_t crossing) {
    // Bit 0 is the next square's; the bit above the last square's ends the loop.
    crossing |= 1u << kFlareElementCount;
    for (const Square* square = squares; crossing != 1u; ++square, crossing >>= 1) {
        if (!ViewportUnchanged(camera, edges)) {
            DrawInChangedViewport(renderer, camera, arithmetic, edges, size, square, squares + kFlareElementCount);
            return;
        }
        if ((crossing & 1u) != 0) {
            sprite_square::DrawCutSquare(renderer, square, cuts);
            ++cuts;
        } else {
            sprite_square::DrawWholeSquare(renderer, square);
        }
    }
}

}  // namespace

void LensFlare::DrawElements(DrawTarget target, const Viewport& viewport) {
    screenCentre[0] = viewport.centreX;
    screenCentre[1] = viewport.centreY;
    axis[0] = lastScreenPosition[0] - screenCentre[0];
    axis[1] = lastScreenPosition[1] - screenCentre[1];

    Renderer& frameRenderer = target.renderer;
    const Camera& frameCamera = target.camera;
    platform::ModuleArithmetic& arithmetic = target.arithmetic;
    const Float4 size = CutRectangle(viewport);
    const LayOutFigures along = {platform::Splat(screenCentre[0]),
                                 platform::Splat(screenCentre[1]),
                                 platform::Splat(axis[0]),
                                 platform::Splat(axis[1]),
                                 platform::Splat(static_cast<float>(viewport.width)),
                                 platform::Splat(alpha),
                                 Shuffle<2, 2, 2, 2>(size, size),
                                 Shuffle<3, 3, 3, 3>(size, size)};
    Square squares[kFlareElementCount];
    static_assert(kFlareElementCount == 4 * kLanes + 1, "four full groups and one element");
    const uint32_t crossing =
        LayOut<kLanes>(&elements[0], along, &squares[0]) | LayOut<kLanes>(&elements[4], along, &squares[4]) << 4 |
        LayOut<kLanes>(&elements[8], along, &squares[8]) << 8 |
        LayOut<kLanes>(&elements[12], along, &squares[12]) << 12 | LayOut<1>(&elements[16], along, &squares[16]) << 16;
    // The handles as they are now, before the pass's first call into the renderer.
    for (int32_t i = 0; i < kFlareElementCount; ++i) {
        squares[i].texture = textures[elements[i].textureIndex];
    }
    // The squares that cross the border, cut now in their order, so that the pass makes only
    // calls.
    sprite_square::SquareCut cuts[kFlareElementCount];
    sprite_square::SquareCut* next = cuts;
    for (uint32_t rest = crossing; rest != 0; rest &= rest - 1) {
        *next++ = sprite_square::CutOf(squares[__builtin_ctz(rest)].edges, size);
    }

    // From here to the end of the frame only calls into the renderer, under the host's SSE
    // state, which stays on the thread when Render returns.
    arithmetic.HandBack();
    RenderStateGuard states(frameRenderer);
    DrawSquares(frameRenderer, frameCamera, arithmetic, viewport.edges, size, squares, cuts, crossing);
}
