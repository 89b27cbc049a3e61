/*
 * Checks the reading and writing of texture recipes, the small text format that describes the
 * flare's four textures. Bad texts are compared with the exact fault lines they should give, and
 * good ones with the set they should produce. Random sets and randomly mangled texts then go
 * through both directions, since a text that reads must write back to an equal set. The helpers
 * carry their own expectations, so a failure inside one is reported even where the calling test
 * only uses its result.
 */
#include "tools/lib/texture_recipe/recipe_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/preview_world/texture.h"
#include "tools/lib/seeded_random/seeded_random.h"

namespace {

// Parses a text that must be refused and returns the messages. The name r.txt is what they begin
// with, followed by the line number where a fault belongs to a line.
std::vector<std::string> Faults(const std::string& text) {
    TextureSet set;
    std::vector<std::string> faults;
    EXPECT_FALSE(ParseTextureRecipe(text, "r.txt", set, faults)) << text;
    return faults;
}

// Good lines for textures 1 to 3, so a case that adds a line for texture 0 gets faults from that
// line alone.
const char kRest[] = "1 ring\n2 disc\n3 star\n";

TEST(RecipeText, EachFaultIsOneLine) {
    struct Case {
        std::string text;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {std::string("0 glow radius=2 falloff=0,5\n") + kRest,
         {"r.txt:1: radius=2: outside its range, 0.05 to 1",
          "r.txt:1: falloff=0,5: write a decimal point, not a comma"}},
        {std::string("0 glow size=100 softness=.2 radius=0.1234\n") + kRest,
         {"r.txt:1: size=100: not a power of two from 32 to 1024",
          "r.txt:1: radius=0.1234: more than three digits after the point"}},
        {std::string("0 glow width=1 radius=0.5 radius=0.6 falloff=x falloff\n") + kRest,
         {"r.txt:1: 'width' is not a setting of a glow: size, radius, falloff, softness",
          "r.txt:1: 'radius' is given twice", "r.txt:1: falloff=x: not a number",
          "r.txt:1: 'falloff' is not a setting written NAME=VALUE, as radius=0.5"}},
        {"# mine\n0 blob\n4 glow\n1 ring\n1 disc\n2\n3 star spikes=5 sides=4 sharpness=0.5\n",
         {"r.txt:2: 'blob' is not a shape: glow, ring, disc, polygon or star",
          "r.txt:3: '4' is not a texture's number, 0 to 3", "r.txt:5: texture 1 has a line already, line 4",
          "r.txt:6: texture 2 has no shape: glow, ring, disc, polygon or star", "r.txt:7: spikes=5: not an even number",
          "r.txt:7: 'sides' is not a setting of a star: size, radius, falloff, softness, spikes, sharpness, "
          "brightness, rotation",
          "r.txt:7: sharpness=0.5: outside its range, 1 to 100",
          "r.txt:7: texture 0 has no line; a recipe gives all four, 0 to 3",
          "r.txt:7: texture 2 has no line; a recipe gives all four, 0 to 3"}},
        {"0 polygon sides=3.5\n1 ring\n",
         {"r.txt:1: sides=3.5: not a whole number", "r.txt:2: texture 2 has no line; a recipe gives all four, 0 to 3",
          "r.txt:2: texture 3 has no line; a recipe gives all four, 0 to 3"}},
        {"",
         {"r.txt:1: texture 0 has no line; a recipe gives all four, 0 to 3",
          "r.txt:1: texture 1 has no line; a recipe gives all four, 0 to 3",
          "r.txt:1: texture 2 has no line; a recipe gives all four, 0 to 3",
          "r.txt:1: texture 3 has no line; a recipe gives all four, 0 to 3"}},
        {std::string("0 glow\n1 ring\0\n", 14) + "2 disc\n3 star\n",
         {"r.txt:2: a zero byte, which no text holds; save the file as UTF-8 or ANSI text"}},
        {std::string(kLargestRecipeText + 1, '#'), {"r.txt: over 64 KiB, too large for a texture recipe"}},
    };
    // The cut at 80 characters keeps the oversized case from flooding the failure message.
    for (const Case& c : cases) EXPECT_EQ(Faults(c.text), c.faults) << c.text.substr(0, 80);
}

TEST(RecipeText, ManyFaultsAreCounted) {
    std::string text;
    // Each line names a texture that does not exist, and all four real ones are missing, which
    // makes 40 + 4 = 44 faults. With 32 kept, the closing line speaks of 12 more.
    for (int i = 0; i < 40; ++i) text += "9 glow\n";
    const std::vector<std::string> faults = Faults(text);
    ASSERT_EQ(faults.size(), static_cast<size_t>(kMostRecipeFaults + 1));
    EXPECT_EQ(faults.back(), "r.txt: 12 more faults");
}

// Compares raw bytes, so settings that a shape does not use count as well and must hold the same
// values on both sides.
bool Same(const TextureSet& a, const TextureSet& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TextureSet Read(const std::string& text) {
    TextureSet set{};
    RecipeFaults faults;
    EXPECT_TRUE(ReadTextureSet(text.data(), text.size(), set, faults)) << (faults.count ? faults.kept[0].text : "");
    return set;
}

// Writes the set and cuts the buffer to the length returned. With `kept` given, the set is written
// into that earlier text; without it, the writer gets null and makes a fresh one.
std::string Written(const TextureSet& set, const std::string& kept = std::string()) {
    std::string out(8192, '\0');
    out.resize(WriteTextureSet(set, kept.empty() ? nullptr : kept.data(), kept.size(), out.data(), out.size()));
    return out;
}

TEST(RecipeText, LeftOutSettingsTakeTheDefaultsAndAMarkIsSkipped) {
    // Equal to the built-in set despite the byte order mark, the reversed order, mixed line ends,
    // a tab, a comment and no final line end.
    EXPECT_TRUE(Same(Read("\xef\xbb\xbf"
                          "3 star\r\n2 disc\n1 ring # the ring\n0 glow\tsize=128"),
                     BuiltInTextureSet()));
    const TextureSet set = Read("0 polygon\n1 ring size=1024 radius=0.5\n2 disc\n3 star rotation=12.5\n");
    const TextureRecipe polygon = DefaultRecipe(TextureShape::kPolygon);
    EXPECT_EQ(std::memcmp(&set.textures[0], &polygon, sizeof polygon), 0);
    EXPECT_EQ(set.textures[1].size, 1024);
    // Settings are held in thousandths, so 0.5 becomes 500 and 12.5 becomes 12500, while size is
    // held as it is. The width of 90 is the default 0.09, which the text left out.
    EXPECT_EQ(set.textures[1].settings[kSettingRadius], 500);
    EXPECT_EQ(set.textures[1].settings[kSettingWidth], 90);
    EXPECT_EQ(set.textures[3].settings[kSettingRotation], 12500);
}

TEST(RecipeText, WrittenSetsReadBackTheSame) {
    SeededRandom random(54);
    for (int round = 0; round < 200; ++round) {
        TextureSet set;
        for (TextureRecipe& recipe : set.textures) {
            recipe = DefaultRecipe(static_cast<TextureShape>(random.Below(kTextureShapeCount)));
            // Shifts of 0 to 5 give the six powers of two from 32 to 1024.
            recipe.size = kSmallestTextureSize << random.Below(6);
            for (int i = 0; i < kTextureSettingCount; ++i) {
                // A setting the shape lacks cannot be written in its line, so it must keep its
                // default or the sets would differ after reading.
                if (!ShapeHasSetting(recipe.shape, i)) continue;
                const SettingRule& rule = RuleOfSetting(i);
                // Stays on the setting's step as well as in its range, because the reader refuses
                // values between steps, as it does an odd number of spikes.
                recipe.settings[i] = rule.least + rule.step * random.Between(0, (rule.most - rule.least) / rule.step);
            }
        }
        const std::string text = Written(set);
        EXPECT_TRUE(Same(Read(text), set)) << text;
        // Written over its own text, the set must survive too; this takes the path that keeps
        // existing lines.
        EXPECT_TRUE(Same(Read(Written(set, text)), set));
    }
}

// Texts a person or a broken disk might give, made from a good one: every fault is on a line
// the text has, and a text that reads writes back to the same set.
TEST(RecipeText, MangledTextsAreReadOrRefusedLineByLine) {
    const std::string good = Written(BuiltInTextureSet());
    const char kBytes[] = " \t\n\r#=.,-0123456789azAZ\xef\xbb\xbf\xff\x01";
    SeededRandom random(540);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        for (int edits = random.Between(1, 8); edits > 0; --edits) {
            const size_t at = random.Below(static_cast<uint32_t>(text.size() + 1));
            // The -1 leaves out the literal's closing zero, so no edit puts a zero byte into the
            // text.
            const char byte = kBytes[random.Below(sizeof kBytes - 1)];
            switch (random.Below(3)) {
                case 0: text.insert(at, 1, byte); break;
                case 1:
                    // `at` may equal the size, which is right for inserting at the end but names
                    // no byte to erase or replace.
                    if (at < text.size()) text.erase(at, 1);
                    break;
                default:
                    if (at < text.size()) text[at] = byte;
                    break;
            }
        }
        TextureSet set;
        RecipeFaults faults;
        // One more than the line ends, so an empty text or an empty last line still counts as a
        // line.
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (ReadTextureSet(text.data(), text.size(), set, faults)) {
            ++read;
            EXPECT_TRUE(Same(Read(Written(set)), set)) << text;
            continue;
        }
        ASSERT_GT(faults.count, 0) << text;
        // The count goes on past the faults that are kept, so the loop needs both limits.
        for (int i = 0; i < faults.count && i < kMostRecipeFaults; ++i) {
            EXPECT_TRUE(faults.kept[i].line >= 1 && faults.kept[i].line <= lines) << text;
            EXPECT_GT(std::strlen(faults.kept[i].text), 0u);
        }
    }
    // Shows that some mangled texts were still readable; otherwise the round trip above would
    // never have run.
    EXPECT_GT(read, 0);
}

TEST(RecipeText, AFileOpenedBeforeKeepsItsCommentsAndLineEnds) {
    TextureSet set = BuiltInTextureSet();
    set.textures[0].settings[kSettingRadius] = 500;
    set.textures[2] = DefaultRecipe(TextureShape::kPolygon);
    // Comments, blank lines, line ends and the order of textures stay, while each texture's line
    // is rewritten with its full settings. Texture 2 changes from disc to polygon in its place,
    // and its line, which had no end, gains a plain one.
    EXPECT_EQ(Written(set, "# mine\r\n\r\n1 ring\r\n0 glow radius=0.9   # the big one\r\n3 star\r\n2 disc"),
              "# mine\r\n\r\n1 ring size=128 radius=0.72 width=0.09 glow=0.12 reach=0.75\r\n"
              "0 glow size=128 radius=0.5 falloff=5 softness=0.2  # the big one\r\n"
              "3 star size=128 radius=1 falloff=12 softness=0.1 spikes=6 sharpness=40 brightness=0.8 rotation=0\r\n"
              "2 polygon size=128 radius=0.9 fade=0.2 softness=0.1 sides=6 roundness=0.2 rotation=0\n");
    const std::string fresh = Written(set);
    EXPECT_EQ(fresh.substr(0, 2), "# ");
    EXPECT_NE(fresh.find("\n0 glow size=128 radius=0.5 falloff=5 softness=0.2\n"), std::string::npos);
    char small[100];
    // A text that does not fit gives length 0, not a shortened recipe.
    EXPECT_EQ(WriteTextureSet(set, nullptr, 0, small, sizeof small), 0u);
}

}  // namespace
