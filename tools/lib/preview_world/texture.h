#pragma once

#include <string>
#include <vector>

#include "tools/lib/preview_world/image.h"

// A flare texture as every renderer and the shipped PNG files hold it: 8-bit RGB, so that the
// software renderer, the Direct3D 9 device and a host loading the PNG files draw the same texels.
using Texture = Image;

// The four built-in flare textures, by index: 0 soft glow, 1 ring, 2 disc with falloff,
// 3 star burst.
Texture MakeFlareTexture(int index, int size = 128);

// Writes the built-in textures as FOLDER/lensflare0.png to lensflare3.png, the texels that every
// renderer draws; false, after saying so on standard error, when one cannot be written.
bool WriteFlareTextures(const std::string& folder, const char* program);

// True when FOLDER holds lensflare0.png to lensflare3.png.
bool HasFlareTextures(const std::string& folder);

// The flare's textures: the built-in ones, or lensflare0.png to lensflare3.png from `folder`.
// Empty, with the reason, when one cannot be read.
std::vector<Texture> LoadFlareTextures(const std::string& folder, std::string& problem);
