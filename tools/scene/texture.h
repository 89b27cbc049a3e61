#pragma once

#include <string>
#include <vector>

// A greyscale-and-colour texture the software renderer samples, values 0 to 1.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<float> rgb;
};

// The four built-in flare textures, by index: 0 soft glow, 1 ring, 2 disc with falloff,
// 3 star burst.
Texture MakeFlareTexture(int index, int size = 128);

// Loads a texture from PNG; false when the file cannot be read.
bool LoadTexturePng(const std::string& path, Texture& texture);

// The flare's textures: the built-in ones, or lensflare0.png to lensflare3.png from `folder`.
// Empty, with the reason, when one cannot be read.
std::vector<Texture> LoadFlareTextures(const std::string& folder, std::string& problem);
