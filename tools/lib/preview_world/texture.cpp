/*
 * Makes flare textures from recipes, saves them as PNG files, and reads such files and recipe
 * texts back. Textures made here all come out of MakeTexture, whether for a whole set, one
 * built-in index or the files written to a folder. Reading reports trouble as text for the caller
 * to show, and a texture file that cannot be used is replaced by the built-in texture of its
 * index.
 */
#include "tools/lib/preview_world/texture.h"

#include <filesystem>
#include <system_error>

#include "flare/flare_resources.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"
#include "tools/lib/preview_world/image.h"
#include "tools/lib/program/exit_status.h"

// WriteFlareTextures indexes a set's recipes up to kFlareTextureCount, so the two counts must
// agree.
static_assert(kRecipeTextures == kFlareTextureCount, "a recipe holds each texture the flare loads");

Texture MakeTexture(const TextureRecipe& recipe) {
    std::vector<uint8_t> brightness(static_cast<size_t>(recipe.size) * static_cast<size_t>(recipe.size));
    MakeTexels(recipe, brightness.data());
    Texture texture(recipe.size, recipe.size);
    for (size_t i = 0; i < brightness.size(); ++i) {
        // The single brightness goes into all three channels, which gives a grey: pixel 7 fills
        // bytes 21, 22 and 23.
        texture.rgb[3 * i] = texture.rgb[3 * i + 1] = texture.rgb[3 * i + 2] = brightness[i];
    }
    return texture;
}

std::vector<Texture> MakeTextures(const TextureSet& set) {
    std::vector<Texture> textures;
    for (const TextureRecipe& recipe : set.textures) textures.push_back(MakeTexture(recipe));
    return textures;
}

Texture MakeFlareTexture(int index, int size) {
    // A copy, so that setting the size leaves the built-in set alone. The index is not checked
    // here and must be that of a built-in texture.
    TextureRecipe recipe = BuiltInTextureSet().textures[index];
    recipe.size = size;
    return MakeTexture(recipe);
}

std::string FlareTextureFileName(int index) { return "lensflare" + std::to_string(index) + ".png"; }

bool WriteFlareTextures(const std::string& folder, const char* program, const TextureSet& set) {
    std::error_code made;
    // With an error code this does not throw; a folder that cannot be made shows up as failed
    // saves below.
    std::filesystem::create_directories(PathOf(folder), made);
    bool ok = true;
    for (int k = 0; k < kFlareTextureCount; ++k) {
        // &= does not short-circuit as && would, so the remaining files are still tried after one
        // fails.
        ok &= SavePng(MakeTexture(set.textures[k]), InFolder(folder, FlareTextureFileName(k)), program);
    }
    return ok;
}

const char* BuiltInTextureName(int index) {
    static const char* const kNames[kFlareTextureCount] = {"soft glow", "ring", "disc", "star burst"};
    return index >= 0 && index < kFlareTextureCount ? kNames[index] : "";
}

std::vector<Texture> BuiltInFlareTextures() { return MakeTextures(BuiltInTextureSet()); }

FlareTextureFiles ReadFlareTextures(const std::string& folder) {
    FlareTextureFiles files;
    for (int i = 0; i < kFlareTextureCount; ++i) {
        const std::string path = InFolder(folder, FlareTextureFileName(i));
        const std::string missing = InputFileProblem(path);
        Texture texture;
        std::string why;
        if (missing.empty()) ++files.found;
        if (!missing.empty() || !ReadPng(path, texture, why)) {
            why = ShownName(path) + ": " + (missing.empty() ? why : missing);
            texture = MakeFlareTexture(i);
        }
        // Both lists get one entry for each index, read or replaced, so textures[i] and
        // problems[i] belong together.
        files.textures.push_back(std::move(texture));
        files.problems.push_back(why);
    }
    return files;
}

bool ParseTextureRecipe(const std::string& text, const std::string& shownName, TextureSet& set,
                        std::vector<std::string>& errors) {
    RecipeFaults faults;
    if (ReadTextureSet(text.data(), text.size(), set, faults)) return true;
    for (int i = 0; i < faults.count && i < kMostRecipeFaults; ++i) {
        const RecipeFault& fault = faults.kept[i];
        // A fault whose line is 0 has no line to name: it reads "NAME: text" instead of "NAME:12:
        // text".
        errors.push_back(shownName + (fault.line > 0 ? ":" + std::to_string(fault.line) : std::string()) + ": " +
                         fault.text);
    }
    // The count goes on past the faults kept, so the rest are summed up in one entry.
    if (faults.count > kMostRecipeFaults) {
        errors.push_back(shownName + ": " + std::to_string(faults.count - kMostRecipeFaults) + " more faults");
    }
    return false;
}

bool ReadTextureRecipe(const std::string& path, TextureSet& set, std::vector<std::string>& errors, int* status) {
    std::string text, problem;
    const std::string shown = ShownName(path);
    if (!ReadWholeFile(path, text, kLargestRecipeText, problem)) {
        errors.push_back(shown + ": " + problem);
        if (status != nullptr) *status = kStatusUsageOrAccess;
        return false;
    }
    if (ParseTextureRecipe(text, shown, set, errors)) return true;
    // Status is written only on failure, so on success the caller's value stays as it was.
    if (status != nullptr) *status = kStatusBadContent;
    return false;
}
