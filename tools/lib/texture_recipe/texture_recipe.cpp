/*
 * Turns a texture recipe into a square of brightness bytes. Two constant tables hold what each
 * shape and setting allows, and the lookups, defaults and fault checks all read them. MakeTexels
 * refuses a recipe that RecipeProblem faults, then has Brightness evaluate the shape at each texel
 * centre inside the border and TexelByte round the result. The shape formulas rely on that check,
 * since they divide by settings such as the radius, the width and the number of sides.
 */
#include "tools/lib/texture_recipe/texture_recipe.h"

#include "tools/lib/texture_recipe/texture_maths.h"

namespace {

using namespace texture_maths;

constexpr uint32_t Bit(int setting) { return 1u << setting; }

// Each shape's settings and their defaults; the four the kit ships are these defaults for the
// glow, the ring, the disc and the star.
const ShapeRule kShapeRules[kTextureShapeCount] = {
    {"glow",
     "soft glow",
     Bit(kSettingRadius) | Bit(kSettingFalloff) | Bit(kSettingSoftness),
     {1000, 5000, 0, 0, 0, 0, 200, 0, 0, 0, 0, 0, 0}},
    {"ring",
     "ring",
     Bit(kSettingRadius) | Bit(kSettingWidth) | Bit(kSettingGlow) | Bit(kSettingReach),
     {720, 0, 0, 90, 120, 750, 0, 0, 0, 0, 0, 0, 0}},
    {"disc",
     "disc",
     Bit(kSettingRadius) | Bit(kSettingFade) | Bit(kSettingSoftness),
     {1000, 0, 350, 0, 0, 0, 250, 0, 0, 0, 0, 0, 0}},
    {"polygon",
     "polygon",
     Bit(kSettingRadius) | Bit(kSettingFade) | Bit(kSettingSoftness) | Bit(kSettingSides) | Bit(kSettingRoundness) |
         Bit(kSettingRotation),
     {900, 0, 200, 0, 0, 0, 100, 6000, 200, 0, 0, 0, 0}},
    {"star",
     "star burst",
     Bit(kSettingRadius) | Bit(kSettingFalloff) | Bit(kSettingSoftness) | Bit(kSettingSpikes) | Bit(kSettingSharpness) |
         Bit(kSettingBrightness) | Bit(kSettingRotation),
     {1000, 12000, 0, 0, 0, 0, 100, 0, 0, 6000, 40000, 800, 0}},
};

// RuleOfSetting indexes this table by setting number, so the rows must keep the enum's order.
// Limits and steps are in thousandths: sides run from 3 to 12 in whole numbers. The least radius,
// width, sides and spikes are above zero because Brightness and PolygonEdge divide by values made
// from them.
constexpr SettingRule kSettingRules[kTextureSettingCount] = {
    {kSettingRadius, "radius", "where the shape ends, 1 at the texture's edge", 50, 1000, 1},
    {kSettingFalloff, "falloff", "how fast the glow dims away from the centre", 0, 50000, 1},
    {kSettingFade, "fade", "how much dimmer the edge is than the centre, 0 to 1", 0, 1000, 1},
    {kSettingWidth, "width", "the ring's width", 10, 500, 1},
    {kSettingGlow, "glow", "the brightness of the glow inside the ring", 0, 1000, 1},
    {kSettingReach, "reach", "how far the glow inside the ring reaches", 50, 1000, 1},
    {kSettingSoftness, "softness", "how wide the soft edge is, 0 for a hard one", 0, 1000, 1},
    {kSettingSides, "sides", "the polygon's sides", 3000, 12000, kThousandths},
    {kSettingRoundness, "roundness", "0 for straight sides, 1 for a circle", 0, 1000, 1},
    {kSettingSpikes, "spikes", "the star's spikes, an even number", 2000, 24000, 2 * kThousandths},
    {kSettingSharpness, "sharpness", "how thin the spikes are", 1000, 100000, 1},
    {kSettingBrightness, "brightness", "the spikes' brightness", 0, 2000, 1},
    {kSettingRotation, "rotation", "the turn of the shape in degrees", 0, 360000, 1},
};

constexpr bool RulesInOrder() {
    for (int i = 0; i < kTextureSettingCount; ++i) {
        if (kSettingRules[i].setting != i) return false;
    }
    return true;
}
static_assert(RulesInOrder(), "each setting's rule stands at its number");

float Value(const TextureRecipe& recipe, int setting) {
    return static_cast<float>(recipe.settings[setting]) / static_cast<float>(kThousandths);
}

// 0 below edge0, 1 above edge1, smooth between; a hard step where the two meet.
float Smooth(float edge0, float edge1, float x) {
    // A softness of 0 makes the edges equal, so this returns before the division below would
    // divide by zero.
    if (!(edge0 < edge1)) return x < edge1 ? 0.0f : 1.0f;
    const float t = Clamped((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// 1 inside `edge`, fading to 0 over `softness` before it.
float Inside(float edge, float softness, float r) { return 1.0f - Smooth(edge - softness, edge, r); }

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// A brightness, 0 to 1, as a texel's byte: the one place where a float becomes a texel.
uint8_t TexelByte(float value) {
    // Written as a negation so that NaN also gives 0 and never reaches the integer conversion,
    // where it would be undefined.
    if (!(value > 0.0f)) return 0;
    // Adding a half rounds to nearest: 0.5 gives 127.5, then 128. The cap matters for the ring,
    // whose band and inner glow can add up to more than 1.
    return static_cast<uint8_t>(static_cast<int32_t>(Least(value, 1.0f) * 255.0f + 0.5f));
}

// The distance from the centre to the polygon's edge in the direction `angle`.
float PolygonEdge(const TextureRecipe& recipe, float angle) {
    const float sides = Value(recipe, kSettingSides);
    const float sector = 2.0f * kPi / sides;
    // The added half centres sector 0 on the rotation, so the middle of a side, not a corner,
    // faces that direction.
    const float turns = (angle - Radians(Value(recipe, kSettingRotation))) / sector + 0.5f;
    // Rounds down, as the cast alone goes toward zero: -1.25 becomes -2. An exact negative whole
    // lands one lower, which only swaps one end of a side for the other, at the same distance.
    const float whole = static_cast<float>(static_cast<int32_t>(turns) - (turns < 0.0f ? 1 : 0));
    const float offset = (turns - whole - 0.5f) * sector;
    // Sine a quarter turn on is the cosine. The ratio is 1 at a corner and cos(pi/sides) at
    // mid-side, about 0.707 for four sides, so the radius reaches the corners. The offset stays
    // within pi/3 even for a triangle, which keeps the divisor near 0.5 or more.
    const float straight = Sine(kPi / sides + kPi * 0.5f) / Sine(offset + kPi * 0.5f);
    const float roundness = Value(recipe, kSettingRoundness);
    return Value(recipe, kSettingRadius) * (roundness + (1.0f - roundness) * straight);
}

// Brightness at (x, y), each -1 to 1 across the texture.
float Brightness(const TextureRecipe& recipe, float x, float y) {
    const float r = SquareRoot(x * x + y * y);
    const float radius = Value(recipe, kSettingRadius);
    const float softness = Value(recipe, kSettingSoftness);
    switch (recipe.shape) {
        case TextureShape::kGlow: {
            const float s = r / radius;
            return Exp(-s * s * Value(recipe, kSettingFalloff)) * Inside(radius, softness, r);
        }
        case TextureShape::kRing: {
            // Distance from the ring's line in widths: one width away, the band has dropped to
            // 1/e, about 0.37.
            const float d = (r - radius) / Value(recipe, kSettingWidth);
            return Exp(-d * d) + Value(recipe, kSettingGlow) * (1.0f - Smooth(0.0f, Value(recipe, kSettingReach), r));
        }
        case TextureShape::kDisc:
            return (1.0f - Value(recipe, kSettingFade) * (r / radius)) * Inside(radius, softness, r);
        case TextureShape::kPolygon: {
            // The edge in this direction stands in for the radius, so fade and softness follow the
            // outline.
            const float edge = PolygonEdge(recipe, Angle(y, x));
            return (1.0f - Value(recipe, kSettingFade) * (r / edge)) * Inside(edge, softness, r);
        }
        case TextureShape::kStar: {
            const float angle = Angle(y, x) - Radians(Value(recipe, kSettingRotation));
            const int spikes = recipe.settings[kSettingSpikes] / kThousandths;
            const float half = static_cast<float>(spikes / 2);
            const float sharpness = Value(recipe, kSettingSharpness);
            float rays = 0.0f;
            for (int k = 0; k < spikes; ++k) {
                // Each term is a line through the centre, bright on both sides, and the second
                // half of the loop repeats the first half's lines. Six spikes are thus three lines
                // counted twice, which is why the number must be even.
                const float a = angle - static_cast<float>(k) * kPi / half;
                const float s = Absolute(Sine(a));
                rays += Exp(-s * sharpness);
            }
            const float s = r / radius;
            const float glow = Exp(-s * s * Value(recipe, kSettingFalloff));
            // With the defaults, halfway out along a spike, rays is about 2: 0.05 + 2 * 0.5 * 0.8
            // gives about 0.85. Past the radius 1 - s turns negative, but Inside is 0 there.
            return Least(1.0f, glow + rays * (1.0f - s) * Value(recipe, kSettingBrightness)) *
                   Inside(radius, softness, r);
        }
    }
    return 0.0f;
}

}  // namespace

const ShapeRule& RuleOfShape(TextureShape shape) {
    const int index = static_cast<int>(shape);
    return kShapeRules[index >= 0 && index < kTextureShapeCount ? index : 0];
}

const SettingRule& RuleOfSetting(int setting) {
    return kSettingRules[setting >= 0 && setting < kTextureSettingCount ? setting : 0];
}

// The range test must come first, because Bit may not shift by a negative or too large number.
bool ShapeHasSetting(TextureShape shape, int setting) {
    return setting >= 0 && setting < kTextureSettingCount && (RuleOfShape(shape).settings & Bit(setting)) != 0;
}

TextureRecipe DefaultRecipe(TextureShape shape) {
    TextureRecipe recipe{shape, kDefaultTextureSize, {}};
    for (int i = 0; i < kTextureSettingCount; ++i) recipe.settings[i] = RuleOfShape(shape).defaults[i];
    return recipe;
}

bool IsTextureSize(int32_t size) {
    return size >= kSmallestTextureSize && size <= kLargestTextureSize && (size & (size - 1)) == 0;
}

const char* SettingFault(TextureShape shape, int setting, int32_t value) {
    const SettingRule& rule = RuleOfSetting(setting);
    if (!ShapeHasSetting(shape, setting)) return "not a setting of this shape";
    if (value < rule.least || value > rule.most) return kOutsideRange;
    // The step picks the wording: 5000 spikes leave 1000 over a step of 2000, so they are "not an
    // even number".
    if (value % rule.step != 0) return rule.step == 2 * kThousandths ? "not an even number" : "not a whole number";
    return nullptr;
}

const char* RecipeProblem(const TextureRecipe& recipe) {
    const int shape = static_cast<int>(recipe.shape);
    // Must precede the settings, as RuleOfShape treats an unknown shape as the glow.
    if (shape < 0 || shape >= kTextureShapeCount) return "not a shape";
    if (!IsTextureSize(recipe.size)) return "not a power of two from 32 to 1024";
    for (int i = 0; i < kTextureSettingCount; ++i) {
        // A value left in a setting the shape lacks is no fault, since it does not affect the
        // texels.
        if (!ShapeHasSetting(recipe.shape, i)) continue;
        const char* fault = SettingFault(recipe.shape, i, recipe.settings[i]);
        if (fault != nullptr) return fault;
    }
    return nullptr;
}

void MakeTexels(const TextureRecipe& recipe, uint8_t* texels) {
    if (RecipeProblem(recipe) != nullptr) return;
    const int size = recipe.size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the texel's centre: at size 128 the first is -0.9921875 and the last
            // 0.9921875, so the texture is sampled symmetrically.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // The unit circle also cuts off the ring, which has no Inside factor to end it.
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1 || fx * fx + fy * fy >= 1.0f;
            texels[y * size + x] = border ? 0 : TexelByte(Brightness(recipe, fx, fy));
        }
    }
}
