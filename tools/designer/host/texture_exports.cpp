#include "platform/web/web_interface.h"
#include "tools/designer/host/png_file.h"
#include "tools/lib/texture_recipe/recipe_text.h"

// What the page's texture panel calls: the texture recipes' rules, the four recipes it edits
// (int32 words it writes in place), their texels, their recipe text read and written, and their
// PNG files, all made by the code that makes them in the native tools.
namespace {

// Constant-initialized, as every object here: the linker runs the module's constructors again
// at each call from the page, which would put back the built-in set.
TextureSet textures;
bool texturesMade = false;
uint8_t texels[kLargestTextureSize * kLargestTextureSize];
char text[kLargestRecipeText];
char written[2 * kLargestRecipeText];
RecipeFaults faults;
const uint8_t* encodedPng = nullptr;

uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
bool IsTexture(int32_t index) { return index >= 0 && index < kRecipeTextures; }
bool IsShape(int32_t shape) { return shape >= 0 && shape < kTextureShapeCount; }
bool IsSetting(int32_t setting) { return setting >= 0 && setting < kTextureSettingCount; }

}  // namespace

extern "C" {

PLATFORM_WEB_EXPORT("TextureSet") uint32_t WebTextureSet() {
    if (!texturesMade) textures = BuiltInTextureSet();
    texturesMade = true;
    return Address(&textures);
}
PLATFORM_WEB_EXPORT("TextureRecipeBytes") int32_t WebTextureRecipeBytes() { return sizeof(TextureRecipe); }
PLATFORM_WEB_EXPORT("UseBuiltInTextures") void WebUseBuiltInTextures() {
    textures = BuiltInTextureSet();
    texturesMade = true;
}

// The brightness of texture `index`, a byte a texel, its size squared of them; 0 for a recipe
// that is not one.
PLATFORM_WEB_EXPORT("MakeTexels") uint32_t WebMakeTexels(int32_t index) {
    if (!IsTexture(index) || RecipeProblem(textures.textures[index]) != nullptr) return 0;
    MakeTexels(textures.textures[index], texels);
    return Address(texels);
}
// The fault of texture `index`'s recipe, or 0.
PLATFORM_WEB_EXPORT("RecipeFaultOf") uint32_t WebRecipeFaultOf(int32_t index) {
    return IsTexture(index) ? Address(RecipeProblem(textures.textures[index])) : 0;
}

PLATFORM_WEB_EXPORT("RecipeText") uint32_t WebRecipeText() { return Address(text); }
PLATFORM_WEB_EXPORT("RecipeTextCapacity") int32_t WebRecipeTextCapacity() { return sizeof text; }
// Reads `length` bytes of RecipeText: 1 with the set in TextureSet, 0 with RecipeFaults.
PLATFORM_WEB_EXPORT("ReadRecipe") int32_t WebReadRecipe(uint32_t length) {
    if (length > sizeof text) length = sizeof text;
    return ReadTextureSet(text, length, textures, faults) ? 1 : 0;
}
PLATFORM_WEB_EXPORT("RecipeFaults") uint32_t WebRecipeFaults() { return Address(&faults); }
PLATFORM_WEB_EXPORT("RecipeFaultBytes") int32_t WebRecipeFaultBytes() { return sizeof(RecipeFault); }
PLATFORM_WEB_EXPORT("MostRecipeFaults") int32_t WebMostRecipeFaults() { return kMostRecipeFaults; }
// TextureSet as recipe text in WrittenRecipe, the first `keptLength` bytes of RecipeText the
// file it replaces; its length, 0 when it does not fit.
PLATFORM_WEB_EXPORT("WriteRecipe") uint32_t WebWriteRecipe(uint32_t keptLength) {
    if (keptLength > sizeof text) keptLength = sizeof text;
    return static_cast<uint32_t>(
        WriteTextureSet(textures, keptLength > 0 ? text : nullptr, keptLength, written, sizeof written));
}
PLATFORM_WEB_EXPORT("WrittenRecipe") uint32_t WebWrittenRecipe() { return Address(written); }

// Texture `index` as its PNG file; the file's length, its bytes at EncodedPng.
PLATFORM_WEB_EXPORT("EncodePng") uint32_t WebEncodePng(int32_t index) {
    encodedPng = nullptr;
    if (WebMakeTexels(index) == 0) return 0;
    size_t length = 0;
    const int size = textures.textures[index].size;
    encodedPng = EncodeGreyPng(texels, size, size, length);
    return encodedPng == nullptr ? 0 : static_cast<uint32_t>(length);
}
PLATFORM_WEB_EXPORT("EncodedPng") uint32_t WebEncodedPng() { return Address(encodedPng); }

// The rules: shapes, settings and sizes.
PLATFORM_WEB_EXPORT("ShapeCount") int32_t WebShapeCount() { return kTextureShapeCount; }
PLATFORM_WEB_EXPORT("SettingCount") int32_t WebSettingCount() { return kTextureSettingCount; }
PLATFORM_WEB_EXPORT("Thousandths") int32_t WebThousandths() { return kThousandths; }
PLATFORM_WEB_EXPORT("SmallestTextureSize") int32_t WebSmallestTextureSize() { return kSmallestTextureSize; }
PLATFORM_WEB_EXPORT("LargestTextureSize") int32_t WebLargestTextureSize() { return kLargestTextureSize; }
PLATFORM_WEB_EXPORT("ShapeWord") uint32_t WebShapeWord(int32_t shape) {
    return IsShape(shape) ? Address(RuleOfShape(static_cast<TextureShape>(shape)).word) : 0;
}
PLATFORM_WEB_EXPORT("ShapeName") uint32_t WebShapeName(int32_t shape) {
    return IsShape(shape) ? Address(RuleOfShape(static_cast<TextureShape>(shape)).name) : 0;
}
PLATFORM_WEB_EXPORT("ShapeHasSetting") int32_t WebShapeHasSetting(int32_t shape, int32_t setting) {
    return IsShape(shape) && ShapeHasSetting(static_cast<TextureShape>(shape), setting) ? 1 : 0;
}
PLATFORM_WEB_EXPORT("ShapeDefault") int32_t WebShapeDefault(int32_t shape, int32_t setting) {
    return IsShape(shape) && IsSetting(setting) ? RuleOfShape(static_cast<TextureShape>(shape)).defaults[setting] : 0;
}
PLATFORM_WEB_EXPORT("SettingWord") uint32_t WebSettingWord(int32_t setting) {
    return IsSetting(setting) ? Address(RuleOfSetting(setting).word) : 0;
}
PLATFORM_WEB_EXPORT("SettingMeaning") uint32_t WebSettingMeaning(int32_t setting) {
    return IsSetting(setting) ? Address(RuleOfSetting(setting).meaning) : 0;
}
PLATFORM_WEB_EXPORT("SettingLeast") int32_t WebSettingLeast(int32_t setting) {
    return IsSetting(setting) ? RuleOfSetting(setting).least : 0;
}
PLATFORM_WEB_EXPORT("SettingMost") int32_t WebSettingMost(int32_t setting) {
    return IsSetting(setting) ? RuleOfSetting(setting).most : 0;
}
PLATFORM_WEB_EXPORT("SettingStep") int32_t WebSettingStep(int32_t setting) {
    return IsSetting(setting) ? RuleOfSetting(setting).step : 0;
}
}
