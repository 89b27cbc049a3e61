/*
 * Supplies the flare's textures as RGB floats from 0 to 1, either computed from brightness
 * formulas around the centre or read from PNG files. LoadFlareTextures picks the source by whether
 * a folder is given and returns the whole set or nothing.
 */
#include "texture.h"

#include <algorithm>
#include <cmath>

#include "flare/lens_flare.h"
#include "image.h"

namespace {

// Eases from 0 at edge0 to 1 at edge1, with no slope at either end; halfway, t = 0.5 gives 0.25 *
// 2 = 0.5. The edges must differ, because their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Brightness at (x, y) in -1..1 for each kind of texture.
float FlareShape(int index, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    switch (index) {
        case 0:  // soft glow
            // The second factor reaches zero at radius 1, so the glow ends before the texture's
            // border and the corners stay black.
            return std::exp(-r * r * 5.0f) * (1.0f - Smooth(0.8f, 1.0f, r));
        case 1: {  // ring
            // At radius 0.63 or 0.81 d is -1 or 1, and the ridge has fallen from 1 to about 0.37.
            const float d = (r - 0.72f) / 0.09f;
            return std::exp(-d * d) + 0.12f * (1.0f - Smooth(0.0f, 0.75f, r));
        }
        case 2:  // disc with falloff
            return (1.0f - 0.35f * r) * (1.0f - Smooth(0.75f, 1.0f, r));
        default: {  // star burst
            const float angle = std::atan2(y, x);
            float rays = 0.0f;
            for (int k = 0; k < 6; ++k) {
                const float a = angle - static_cast<float>(k) * 3.14159265f / 3.0f;
                // The absolute sine is zero in a direction and in its opposite, so six steps of 60
                // degrees make six rays, each added twice.
                const float s = std::fabs(std::sin(a));
                rays += std::exp(-s * 40.0f);
            }
            const float glow = std::exp(-r * r * 12.0f);
            return std::min(1.0f, glow + rays * (1.0f - r) * 0.8f) * (1.0f - Smooth(0.9f, 1.0f, r));
        }
    }
}

}  // namespace

Texture MakeFlareTexture(int index, int size) {
    Texture texture;
    texture.width = size;
    texture.height = size;
    texture.rgb.resize(static_cast<size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples the texel's centre: at size 128, column 0 gives about -0.992 and column 127
            // about 0.992, which keeps the shape symmetric.
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // The ring's two terms add up to slightly more than 1 near radius 0.72, hence the
            // clamp.
            const float value = std::clamp(FlareShape(index, fx, fy), 0.0f, 1.0f);
            float* texel = &texture.rgb[(static_cast<size_t>(y) * size + x) * 3];
            texel[0] = texel[1] = texel[2] = value;
        }
    }
    return texture;
}

bool LoadTexturePng(const std::string& path, Texture& texture) {
    Image image;
    if (!ReadPng(path, image)) {
        return false;
    }
    texture.width = image.width;
    texture.height = image.height;
    texture.rgb.resize(image.rgb.size());
    for (size_t i = 0; i < image.rgb.size(); ++i) {
        texture.rgb[i] = static_cast<float>(image.rgb[i]) / 255.0f;
    }
    return true;
}

std::vector<Texture> LoadFlareTextures(const std::string& folder, std::string& problem) {
    std::vector<Texture> textures;
    for (int i = 0; i < kTextureCount; ++i) {
        Texture texture;
        if (folder.empty()) {
            texture = MakeFlareTexture(i);
        } else {
            const std::string path = folder + "/lensflare" + std::to_string(i) + ".png";
            if (!LoadTexturePng(path, texture)) {
                problem = "cannot read " + path;
                return {};
            }
        }
        textures.push_back(std::move(texture));
    }
    return textures;
}
