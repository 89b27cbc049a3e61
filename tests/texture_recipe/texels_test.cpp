/*
 * Checks the texels that recipes turn into, from whole files down to single points. The shipped
 * recipe must reproduce the shipped PNGs byte for byte, each shape must be lit inside a black
 * border at each size, and the polygon and star are probed where roundness and rotation should
 * show. Settings are given in thousandths, so most tests start from a shape's defaults and replace
 * just the values they depend on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/lib/files/input_file.h"
#include "tools/lib/preview_world/texture.h"

namespace {

std::string Bytes(const std::string& path) {
    std::string bytes, problem;
    EXPECT_TRUE(ReadWholeFile(path, bytes, 1 << 20, problem)) << path << ": " << problem;
    return bytes;
}

bool SameRecipe(const TextureRecipe& a, const TextureRecipe& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Texels, ShippedRecipeMakesTheShippedPngs) {
    TextureSet set;
    std::vector<std::string> faults;
    ASSERT_TRUE(ReadTextureRecipe(SHIPPED_RECIPE, set, faults)) << faults.front();
    const TextureSet builtIn = BuiltInTextureSet();
    // The shipped recipe and the built-in set must agree, so a change to one has to be made in the
    // other, and the PNGs made again if their texels change.
    for (int i = 0; i < kRecipeTextures; ++i) EXPECT_TRUE(SameRecipe(set.textures[i], builtIn.textures[i])) << i;

    const std::string folder = testing::TempDir() + "shipped-textures";
    ASSERT_TRUE(WriteFlareTextures(folder, "texture_recipe_tests", set));
    for (int i = 0; i < kRecipeTextures; ++i) {
        const std::string name = FlareTextureFileName(i);
        EXPECT_EQ(Bytes(folder + "/" + name), Bytes(std::string(SHIPPED_TEXTURES) + "/" + name)) << name;
    }
}

TextureRecipe Recipe(TextureShape shape, int size) {
    TextureRecipe recipe = DefaultRecipe(shape);
    recipe.size = size;
    return recipe;
}

TEST(Texels, EveryShapeIsLitInsideABlackBorder) {
    for (int s = 0; s < kTextureShapeCount; ++s) {
        const TextureShape shape = static_cast<TextureShape>(s);
        for (int i = 0; i < kTextureSettingCount; ++i) {
            if (ShapeHasSetting(shape, i)) {
                // The defaults must keep the rules that recipe texts are held to; null means no
                // fault.
                EXPECT_EQ(SettingFault(shape, i, DefaultRecipe(shape).settings[i]), nullptr);
            }
        }
        for (int size = kSmallestTextureSize; size <= kLargestTextureSize; size *= 2) {
            const Texture texture = MakeTexture(Recipe(shape, size));
            ASSERT_EQ(texture.width, size);
            int lit = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const uint8_t* texel = texture.At(x, y);
                    ASSERT_TRUE(texel[0] == texel[1] && texel[1] == texel[2]);
                    // Maps the texel's centre to -1 to 1 across the picture. At size 32, x = 0
                    // gives -0.96875 and x = 31 gives 0.96875, so the two sides mirror each other.
                    const float fx = (x + 0.5f) * 2 / size - 1, fy = (y + 0.5f) * 2 / size - 1;
                    // Black is required on the outermost rows and columns and also on and beyond
                    // the circle that touches the edges, so the corners are dark too.
                    const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1 || fx * fx + fy * fy >= 1;
                    if (border) {
                        ASSERT_EQ(texel[0], 0) << RuleOfShape(shape).word << " " << size << " " << x << "," << y;
                    }
                    lit += texel[0] != 0;
                }
            }
            // More than an eighth of the texels must be lit, at size 32 more than 128 of 1024, or
            // an all-black picture would pass.
            EXPECT_GT(lit, size * size / 8) << RuleOfShape(shape).word << " " << size;
        }
    }
}

TEST(Texels, PolygonRoundedWholeIsTheDisc) {
    TextureRecipe polygon = Recipe(TextureShape::kPolygon, 64), disc = Recipe(TextureShape::kDisc, 64);
    polygon.settings[kSettingRoundness] = kThousandths;
    // Both get the same radius, fade and softness, as their defaults may differ, and that leaves
    // only the shape to compare.
    for (TextureRecipe* recipe : {&polygon, &disc}) {
        recipe->settings[kSettingRadius] = 800;
        recipe->settings[kSettingFade] = 300;
        recipe->settings[kSettingSoftness] = 150;
    }
    EXPECT_EQ(MakeTexture(polygon).rgb, MakeTexture(disc).rgb);
    // Without rounding the pictures must differ, which shows that the equality above comes from
    // the roundness.
    polygon.settings[kSettingRoundness] = 0;
    EXPECT_NE(MakeTexture(polygon).rgb, MakeTexture(disc).rgb);
}

// The texel (dx, dy) from the centre, y pointing down.
int FromCentre(const Texture& texture, int dx, int dy) {
    // The width serves for both axes because the textures are square.
    return texture.At(texture.width / 2 + dx, texture.width / 2 + dy)[0];
}

TEST(Texels, SpikesAndCornersTurnWithTheRotation) {
    TextureRecipe star = Recipe(TextureShape::kStar, 128);
    star.settings[kSettingSpikes] = 4 * kThousandths;
    const Texture upright = MakeTexture(star);
    // The two points are almost equally far out, 32 and about 32.5 texels, so the difference in
    // brightness comes from the spikes and not from the falloff. Turning a four-spiked star by 45
    // degrees swaps their roles.
    EXPECT_GT(FromCentre(upright, 32, 0), 4 * FromCentre(upright, 23, 23));
    star.settings[kSettingRotation] = 45 * kThousandths;
    const Texture turned = MakeTexture(star);
    EXPECT_GT(FromCentre(turned, 23, 23), 4 * FromCentre(turned, 32, 0));

    TextureRecipe square = Recipe(TextureShape::kPolygon, 128);
    square.settings[kSettingSides] = 4 * kThousandths;
    square.settings[kSettingRoundness] = 0;
    square.settings[kSettingRadius] = 600;
    // With no softness and no rounding the edge is sharp, so each probe is clearly inside or
    // outside.
    square.settings[kSettingSoftness] = 0;
    square.settings[kSettingRotation] = 45 * kThousandths;
    // Turned by 45 degrees its corners point along the axes: lit on the axis at 0.55 of the
    // way out, dark on the diagonal there.
    const Texture diamond = MakeTexture(square);
    // Both probes lie about 35 texels out, 0.55 of the half width of 64. A square with corners at
    // 0.6 has its sides at 0.6 * cos 45, about 0.42, so 0.55 is inside towards a corner and
    // outside towards a side.
    EXPECT_NE(FromCentre(diamond, 35, 0), 0);
    EXPECT_EQ(FromCentre(diamond, 25, 25), 0);
    square.settings[kSettingRotation] = 0;
    const Texture level = MakeTexture(square);
    EXPECT_EQ(FromCentre(level, 35, 0), 0);
    EXPECT_NE(FromCentre(level, 25, 25), 0);
}

}  // namespace
