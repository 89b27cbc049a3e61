#include "tools/lib/preview_world/texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "flare/flare_resources.h"
#include "tools/lib/files/file_names.h"
#include "tools/lib/files/input_file.h"
#include "tools/lib/preview_world/image.h"

namespace {

// A shape's brightness, 0 to 1, as a texel's byte: the one place where a float becomes a texel.
uint8_t TexelByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Brightness at (x, y) in -1..1 for each kind of texture.
float FlareShape(int index, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    switch (index) {
        case 0:  // soft glow
            return std::exp(-r * r * 5.0f) * (1.0f - Smooth(0.8f, 1.0f, r));
        case 1: {  // ring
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
    Texture texture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            uint8_t* texel = texture.At(x, y);
            texel[0] = texel[1] = texel[2] = TexelByte(FlareShape(index, fx, fy));
        }
    }
    return texture;
}

bool WriteFlareTextures(const std::string& folder, const char* program) {
    std::error_code made;
    std::filesystem::create_directories(PathOf(folder), made);
    bool ok = true;
    for (int k = 0; k < kFlareTextureCount; ++k) {
        ok &= SavePng(MakeFlareTexture(k), InFolder(folder, "lensflare" + std::to_string(k) + ".png"), program);
    }
    return ok;
}

const char* BuiltInTextureName(int index) {
    static const char* const kNames[kFlareTextureCount] = {"soft glow", "ring", "disc", "star burst"};
    return index >= 0 && index < kFlareTextureCount ? kNames[index] : "";
}

std::vector<Texture> BuiltInFlareTextures() {
    std::vector<Texture> textures;
    for (int i = 0; i < kFlareTextureCount; ++i) textures.push_back(MakeFlareTexture(i));
    return textures;
}

FlareTextureFiles ReadFlareTextures(const std::string& folder) {
    FlareTextureFiles files;
    for (int i = 0; i < kFlareTextureCount; ++i) {
        const std::string path = InFolder(folder, "lensflare" + std::to_string(i) + ".png");
        const std::string missing = InputFileProblem(path);
        Texture texture;
        std::string why;
        if (missing.empty()) ++files.found;
        if (!missing.empty() || !ReadPng(path, texture, why)) {
            why = ShownName(path) + ": " + (missing.empty() ? why : missing);
            texture = MakeFlareTexture(i);
        }
        files.textures.push_back(std::move(texture));
        files.problems.push_back(why);
    }
    return files;
}
