/*
 * Alters chosen calls on their way to another renderer so that it seems to have one fault. A
 * texture tells the flare's triangles from the host's plain ones. Restores are told from the
 * flare's own sets by a count that GetRenderState starts, SetRenderState advances and BeginFrame
 * ends.
 */
#include "tools/lib/preview_world/faulty_renderer.h"

#include <utility>

#include "flare/flare_resources.h"

namespace {

// Keeps alpha and green and exchanges the other two bytes: 0xff102030 becomes 0xff302010.
uint32_t SwapRedBlue(uint32_t colour) {
    return (colour & 0xff00ff00u) | ((colour >> 16) & 0xffu) | ((colour & 0xffu) << 16);
}

}  // namespace

// Leaves `fault` as it was when no name matches.
bool ParseRendererFault(const std::string& name, RendererFault& fault) {
    for (const RendererFaultName& entry : kRendererFaultNames) {
        if (name == entry.name) {
            fault = entry.fault;
            return true;
        }
    }
    return false;
}

std::string RendererFaultList() {
    std::string list;
    // Starting at 1 skips "none"; of the seven entries the last, i = 6, gets " or " before it.
    for (size_t i = 1; i < kRendererFaultNames.size(); ++i) {
        list += std::string(i == 1                                ? ""
                            : i + 1 == kRendererFaultNames.size() ? " or "
                                                                  : ", ") +
                kRendererFaultNames[i].name;
    }
    return list;
}

void FaultyRenderer::BeginFrame(uint8_t r, uint8_t g, uint8_t b) {
    passSets_ = -1;
    PassingRenderer::BeginFrame(r, g, b);
}

int32_t FaultyRenderer::DrawTriangle(const ScreenVertex* vertices, int32_t texture) {
    // The caller's vertices are const, so the changes go into a copy.
    ScreenVertex changed[3] = {vertices[0], vertices[1], vertices[2]};
    if (fault_ == RendererFault::kWoundBackwards && texture != kNoTexture) {
        // Exchanging two corners reverses the winding without moving the triangle.
        std::swap(changed[1], changed[2]);
    }
    for (ScreenVertex& v : changed) {
        if (fault_ == RendererFault::kRedBlueSwapped) {
            v.diffuse = SwapRedBlue(v.diffuse);
        }
        if (fault_ == RendererFault::kFlareMovedTwoPixels && texture != kNoTexture) {
            v.x += 2.0f;
        }
    }
    return PassingRenderer::DrawTriangle(changed, texture);
}

int32_t FaultyRenderer::SetRenderState(int32_t state, uint32_t value) {
    if (passSets_ >= 0) {
        ++passSets_;
        // The first kFlareStateCount sets after the read count as the flare's own, those beyond as
        // restores.
        const bool restoring = passSets_ > kFlareStateCount;
        if (restoring && fault_ == RendererFault::kRestoresDropped) {
            // Returns without passing the set on, so the target keeps the value it had.
            return 0;
        }
        if (restoring && fault_ == RendererFault::kStateNotRestored && state == RS_SRCBLEND) {
            return 0;
        }
    }
    if (fault_ == RendererFault::kNotAdditive && state == RS_ALPHABLENDENABLE) {
        value = 0;
    }
    return PassingRenderer::SetRenderState(state, value);
}

int32_t FaultyRenderer::GetRenderState(int32_t state, uint32_t* value) {
    if (state == RS_ALPHABLENDENABLE) {
        // Reading the blending switch marks the start of a pass, so each such read starts the
        // count again.
        passSets_ = 0;
    }
    return PassingRenderer::GetRenderState(state, value);
}
