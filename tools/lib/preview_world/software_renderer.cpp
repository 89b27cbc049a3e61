/*
 * Rasterizes screen-space triangles into an RGB frame and a depth buffer held in memory.
 * DrawTriangle finds the covered pixels, interpolates the vertex values over them, multiplies in
 * the texture and hands each pixel to Shade, which tests depth, applies fog, blends and stores.
 * Shade looks the render states up at each pixel, so a triangle is drawn with the states set
 * before it. Texture handles are indices into the current texture list.
 */
#include "tools/lib/preview_world/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/lib/host_doubles/texture_name.h"

namespace {

// Bilinear, clamped at the edges.
void Sample(const Texture& t, float u, float v, float out[3]) {
    // Texel centres lie half a texel in, hence the 0.5: in a texture 4 wide, u = 0.5 gives x =
    // 1.5, an even mix of texels 1 and 2.
    const float x = std::clamp(u * static_cast<float>(t.width) - 0.5f, 0.0f, static_cast<float>(t.width - 1));
    const float y = std::clamp(v * static_cast<float>(t.height) - 0.5f, 0.0f, static_cast<float>(t.height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    // At the last texel x0 + 1 would run off the texture; fx is 0 there, so repeating the texel
    // changes nothing.
    const int x1 = std::min(x0 + 1, t.width - 1), y1 = std::min(y0 + 1, t.height - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    for (int c = 0; c < 3; ++c) {
        auto texel = [&](int tx, int ty) { return static_cast<float>(t.At(tx, ty)[c]) / 255.0f; };
        const float top = texel(x0, y0) + (texel(x1, y0) - texel(x0, y0)) * fx;
        const float bottom = texel(x0, y1) + (texel(x1, y1) - texel(x0, y1)) * fx;
        out[c] = top + (bottom - top) * fy;
    }
}

float Channel(uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xffu); }

// The blend factor for one channel; colours on 0..255, alpha on 0..1.
float Factor(uint32_t blend, float source, float destination, float sourceAlpha) {
    (void)destination;
    switch (blend) {
        case BLEND_ZERO: return 0.0f;
        case BLEND_ONE: return 1.0f;
        case BLEND_SRCCOLOR: return source / 255.0f;
        case BLEND_INVSRCCOLOR: return 1.0f - source / 255.0f;
        case BLEND_SRCALPHA: return sourceAlpha;
        case BLEND_INVSRCALPHA: return 1.0f - sourceAlpha;
        // A blend number not listed above counts as BLEND_ONE.
        default: return 1.0f;
    }
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height)
    : frame_(width, height), depth_(static_cast<size_t>(width) * height, 1.0f) {
    // Direct3D's defaults for the states this renderer reads.
    states_[RS_ZENABLE] = 1;
    states_[RS_ZWRITEENABLE] = 1;
    states_[RS_ALPHABLENDENABLE] = 0;
    states_[RS_SRCBLEND] = BLEND_ONE;
    states_[RS_DESTBLEND] = BLEND_ZERO;
    states_[RS_FOGENABLE] = 0;
    states_[RS_FOGCOLOR] = 0;
}

void SoftwareRenderer::Clear(uint8_t r, uint8_t g, uint8_t b) {
    for (size_t i = 0; i < frame_.rgb.size(); i += 3) {
        frame_.rgb[i] = r;
        frame_.rgb[i + 1] = g;
        frame_.rgb[i + 2] = b;
    }
    // 1.0 is the far end of the depth range, so the first pixel drawn with z up to 1 passes the
    // test in Shade.
    std::fill(depth_.begin(), depth_.end(), 1.0f);
}

// The renderer takes on the picture's size as well, and the depth buffer must follow because Shade
// indexes both by frame_.width.
void SoftwareRenderer::SetFrame(const Image& picture) {
    frame_ = picture;
    depth_.assign(static_cast<size_t>(picture.width) * picture.height, 1.0f);
}

uint32_t SoftwareRenderer::State(int32_t state) const {
    const auto found = states_.find(state);
    // A state that was not set reads as 0, and asking for it adds no entry to the map.
    return found == states_.end() ? 0u : found->second;
}

int32_t SoftwareRenderer::LoadTexture(const char* fileName) {
    const int32_t index = FlareTextureIndex(fileName);
    // The textures must be set before this is called, or the index is refused. A negative index
    // passes through, and DrawTriangle draws such a handle untextured.
    return index < static_cast<int32_t>(textures_.size()) ? index : -1;
}

int32_t SoftwareRenderer::SetRenderState(int32_t state, uint32_t value) {
    states_[state] = value;
    return 0;
}

int32_t SoftwareRenderer::GetRenderState(int32_t state, uint32_t* value) {
    *value = State(state);
    return 0;
}

void SoftwareRenderer::Shade(int x, int y, const float colour[4], float z, float fog) {
    const size_t at = static_cast<size_t>(y) * frame_.width + x;
    // Equal depth passes, so a later triangle at the same z draws over an earlier one. A rejected
    // pixel changes neither colour nor depth.
    if (State(RS_ZENABLE) != 0 && z > depth_[at]) {
        return;
    }
    float source[3] = {colour[0], colour[1], colour[2]};
    if (State(RS_FOGENABLE) != 0) {
        const uint32_t fogColour = State(RS_FOGCOLOR);
        const int shifts[3] = {16, 8, 0};
        for (int c = 0; c < 3; ++c) {
            // Fog 1 keeps the colour and 0 replaces it by the fog colour. This comes before
            // blending, so only the source is fogged, not what is already in the frame.
            source[c] = source[c] * fog + Channel(fogColour, shifts[c]) * (1.0f - fog);
        }
    }
    uint8_t* pixel = frame_.At(x, y);
    for (int c = 0; c < 3; ++c) {
        float out = source[c];
        if (State(RS_ALPHABLENDENABLE) != 0) {
            const float destination = pixel[c];
            // With BLEND_SRCALPHA and BLEND_INVSRCALPHA, a source of 200 at alpha 0.25 over 100
            // gives 50 + 75 = 125. With BLEND_ONE for both it gives 300, which the clamp below
            // stores as 255.
            out = source[c] * Factor(State(RS_SRCBLEND), source[c], destination, colour[3]) +
                  destination * Factor(State(RS_DESTBLEND), source[c], destination, colour[3]);
        }
        pixel[c] = static_cast<uint8_t>(std::clamp(std::lround(out), 0l, 255l));
    }
    if (State(RS_ZWRITEENABLE) != 0) {
        depth_[at] = z;
    }
}

int32_t SoftwareRenderer::DrawTriangle(const ScreenVertex* vertices, int32_t texture) {
    // Both windings are drawn; the vertices are put in one orientation so that the fill rule
    // gives each pixel on an edge shared by two triangles to exactly one of them.
    const float signedArea = (vertices[1].x - vertices[0].x) * (vertices[2].y - vertices[0].y) -
                             (vertices[2].x - vertices[0].x) * (vertices[1].y - vertices[0].y);
    if (!(std::fabs(signedArea) > 1e-6f) || !std::isfinite(signedArea)) {
        return 0;  // no area, or not a number
    }
    const ScreenVertex* v[3] = {&vertices[0], &vertices[1], &vertices[2]};
    if (signedArea < 0.0f) {
        // Swapping whole vertices turns the orientation round while each corner keeps its own
        // colour and texture coordinates.
        std::swap(v[1], v[2]);
    }
    const float area = std::fabs(signedArea);
    const Texture* sampled =
        texture >= 0 && texture < static_cast<int32_t>(textures_.size()) ? &textures_[texture] : nullptr;
    const float minX = std::min({v[0]->x, v[1]->x, v[2]->x}), maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
    const float minY = std::min({v[0]->y, v[1]->y, v[2]->y}), maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
    // A box from 2.3 to 5.7 covers pixels 3 to 5. A minimum far to the left and a maximum far to
    // the right are cut while still floats, since converting a float beyond int's range is
    // undefined.
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::max(minX, -1.0f))));
    const int y0 = std::max(0, static_cast<int>(std::ceil(std::max(minY, -1.0f))));
    const int x1 = std::min(frame_.width - 1, static_cast<int>(std::floor(std::min(maxX, 1e6f))));
    const int y1 = std::min(frame_.height - 1, static_cast<int>(std::floor(std::min(maxY, 1e6f))));

    // Pixel centres sit on whole coordinates, as for Direct3D's pre-transformed vertices.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x), py = static_cast<float>(y);
            float w[3];
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                // Edge i lies opposite vertex i, so its edge value over the whole area is that
                // vertex's weight, and the three weights add up to 1. For (0,0), (4,0), (0,4) the
                // area value is 16, and pixel (1,1) gets edge values 8, 4 and 4, so weights 0.5,
                // 0.25 and 0.25.
                const ScreenVertex& a = *v[(i + 1) % 3];
                const ScreenVertex& b = *v[(i + 2) % 3];
                const float dx = b.x - a.x, dy = b.y - a.y;
                const float edge = dx * (py - a.y) - dy * (px - a.x);
                // Direct3D's top-left rule: in this orientation a left edge runs upwards and
                // a top edge rightwards.
                const bool owned = dy < 0.0f || (dy == 0.0f && dx > 0.0f);
                inside = edge > 0.0f || (edge == 0.0f && owned);
                w[i] = edge / area;
            }
            if (!inside) {
                continue;
            }
            float colour[4] = {0, 0, 0, 0};
            // Colours are packed with alpha in the top byte, then red, green and blue; these
            // shifts put them in colour[] as red, green, blue, alpha.
            const int shifts[4] = {16, 8, 0, 24};
            float u = 0.0f, tv = 0.0f, z = 0.0f, fog = 0.0f;
            for (int i = 0; i < 3; ++i) {
                for (int c = 0; c < 4; ++c) {
                    colour[c] += w[i] * Channel(v[i]->diffuse, shifts[c]);
                }
                // The weights are linear on the screen, so texture coordinates get no perspective
                // correction.
                u += w[i] * v[i]->u;
                tv += w[i] * v[i]->v;
                z += w[i] * v[i]->z;
                fog += w[i] * Channel(v[i]->specular, 24) / 255.0f;
            }
            colour[3] /= 255.0f;
            if (sampled != nullptr) {
                float texel[3];
                Sample(*sampled, u, tv, texel);
                for (int c = 0; c < 3; ++c) {
                    colour[c] *= texel[c];
                }
            }
            Shade(x, y, colour, z, fog);
        }
    }
    return 0;
}
