#pragma once

#include <string>
#include <vector>

#include "tools/lib/preview_world/image.h"
#include "tools/lib/texture_recipe/recipe_text.h"

// A flare texture as every renderer and the shipped PNG files hold it: 8-bit RGB, so that the
// software renderer, the Direct3D 9 device and a host loading the PNG files draw the same texels.
using Texture = Image;

// The texture a recipe makes, white on black.
Texture MakeTexture(const TextureRecipe& recipe);
std::vector<Texture> MakeTextures(const TextureSet& set);

// The four built-in flare textures, by index: 0 soft glow, 1 ring, 2 disc with falloff,
// 3 star burst.
Texture MakeFlareTexture(int index, int size = kDefaultTextureSize);

// "lensflare0.png" to "lensflare3.png": the files the kit ships and the host's tool takes.
std::string FlareTextureFileName(int index);

// Writes the textures of `set` as FOLDER/lensflare0.png to lensflare3.png, the texels that every
// renderer draws; false, after saying so on standard error, when one cannot be written.
bool WriteFlareTextures(const std::string& folder, const char* program, const TextureSet& set = BuiltInTextureSet());

// The built-in texture `index` as a person names it: "soft glow", "ring", "disc", "star burst".
const char* BuiltInTextureName(int index);

// The four built-in textures, by index.
std::vector<Texture> BuiltInFlareTextures();

// FOLDER's flare textures, lensflare0.png to lensflare3.png: each file that reads, and in the
// place of each that does not, the built-in texture, with why in its `problems` entry
// ("FOLDER/lensflare2.png: no such file"; empty for a file read). `found` counts the files
// that are there, read or not.
struct FlareTextureFiles {
    std::vector<Texture> textures;
    std::vector<std::string> problems;
    int found = 0;
};
FlareTextureFiles ReadFlareTextures(const std::string& folder);

// A texture recipe's text (`shownName` names it in faults), or a recipe file: true with the
// set; otherwise false, with each fault as "FILE:LINE: what is wrong" in `errors`, and
// `status`, when given, the kind of failure: a file that cannot be read, or a fault in it.
bool ParseTextureRecipe(const std::string& text, const std::string& shownName, TextureSet& set,
                        std::vector<std::string>& errors);
bool ReadTextureRecipe(const std::string& path, TextureSet& set, std::vector<std::string>& errors,
                       int* status = nullptr);
