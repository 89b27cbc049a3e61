#pragma once

#include <stddef.h>
#include <stdint.h>

// A flare texture as a recipe: a shape and its settings, from which the texels are made. The
// settings are whole thousandths, so that a recipe reads, writes and compares exactly in every
// program and in the page.

enum class TextureShape : int32_t { kGlow, kRing, kDisc, kPolygon, kStar };
constexpr int kTextureShapeCount = 5;

enum TextureSetting : int32_t {
    kSettingRadius,
    kSettingFalloff,
    kSettingFade,
    kSettingWidth,
    kSettingGlow,
    kSettingReach,
    kSettingSoftness,
    kSettingSides,
    kSettingRoundness,
    kSettingSpikes,
    kSettingSharpness,
    kSettingBrightness,
    kSettingRotation,
    kTextureSettingCount
};

// A setting's value is written in thousandths: 0.72 is 720.
constexpr int32_t kThousandths = 1000;

constexpr int32_t kSmallestTextureSize = 32;
constexpr int32_t kLargestTextureSize = 1024;
constexpr int32_t kDefaultTextureSize = 128;

struct TextureRecipe {
    TextureShape shape;
    int32_t size;  // texels on each side, a power of two
    int32_t settings[kTextureSettingCount];
};

struct ShapeRule {
    const char* word;   // as a recipe names it
    const char* name;   // as a person reads it
    uint32_t settings;  // the settings the shape has, one bit each
    int32_t defaults[kTextureSettingCount];
};

struct SettingRule {
    TextureSetting setting;
    const char* word;
    const char* meaning;
    int32_t least;  // in thousandths
    int32_t most;
    int32_t step;  // a value is a whole number of steps: kThousandths for a count
};

const ShapeRule& RuleOfShape(TextureShape shape);
const SettingRule& RuleOfSetting(int setting);
bool ShapeHasSetting(TextureShape shape, int setting);

// The recipe of `shape` with its defaults, at the default size.
TextureRecipe DefaultRecipe(TextureShape shape);

bool IsTextureSize(int32_t size);

// A fault in a setting's value for `shape`, or null when it may be used: outside the range
// (this very text), between steps, or a star's spikes not even.
inline constexpr char kOutsideRange[] = "outside its range";
const char* SettingFault(TextureShape shape, int setting, int32_t value);

// What makes a recipe unusable, or null: a shape or a size that is none, or a setting of its
// shape that SettingFault refuses.
const char* RecipeProblem(const TextureRecipe& recipe);

// Writes the texture's brightness, one byte a texel, row by row from the top: `size` squared
// bytes. The background and a border of at least one texel are black. A recipe with a fault
// writes nothing.
void MakeTexels(const TextureRecipe& recipe, uint8_t* texels);
