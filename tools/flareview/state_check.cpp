/*
 * Checks that rendering the flare leaves the device's render states as they were. For each row of
 * starting values a new session plays a few frames: the states are set on the device, the flare is
 * rendered through a counting renderer, and the states are read back. A set passes only if no
 * frame changed a state and textured triangles were drawn.
 */
#include "tools/flareview/state_check.h"

#include <cstdio>

#include "flare/flare_resources.h"
#include "tools/lib/files/standard_text.h"
#include "tools/lib/pictures/preview_pictures.h"
#include "tools/lib/preview_world/camera_paths.h"
#include "tools/lib/preview_world/passing_renderer.h"
#include "tools/lib/preview_world/preview_session.h"

namespace {

constexpr int kStates = kFlareStateCount;
// Column i is the value for kFlareRenderStates[i], so the columns must follow that table's order.
constexpr DWORD kStartingValues[][kStates] = {
    {FALSE, D3DBLEND_ONE, D3DBLEND_ZERO, TRUE, FALSE},  // the device's defaults
    {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE, TRUE},
    {FALSE, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR, FALSE, TRUE},
    {TRUE, D3DBLEND_ONE, D3DBLEND_ONE, FALSE, FALSE},
};
constexpr int kFramesPerSet = 12;

// Counts the flare's textured triangles on the way to the device.
class CountingRenderer final : public PassingRenderer {
public:
    explicit CountingRenderer(SceneRenderer& target) : PassingRenderer(target) {}
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override {
        // The comparison adds 1 for a textured triangle and 0 for one with kNoTexture; both are
        // passed on.
        textured += texture != kNoTexture;
        return PassingRenderer::DrawTriangle(vertices, texture);
    }

    int textured = 0;
};

}  // namespace

int CheckStates(Direct3D9Device& device, Direct3D9Renderer& renderer, const FlareLook& look) {
    IDirect3DDevice9* d3d = device.device();
    CountingRenderer counting(renderer);
    bool ok = true;
    for (const auto& values : kStartingValues) {
        PreviewSession session(counting, look);
        counting.textured = 0;
        int changedFrames = 0;
        // The sun's x goes from 0.30 of the width at frame 0 to 0.30 + 0.04 * 11 = 0.74 at frame
        // 11.
        for (int frame = 0; frame < kFramesPerSet; ++frame) {
            // The sun moves across the sky toward the tower, so each frame lays the flare out anew.
            const SkyDirection sun =
                SweepDirectionAt(renderer, renderer.Width() * (0.3f + 0.04f * frame), renderer.Height() * 0.2f);
            counting.BeginFrame(0, 0, 0);
            for (int i = 0; i < kStates; ++i) {
                // Set after BeginFrame, so that nothing it does to these states can replace the
                // starting values.
                d3d->SetRenderState(static_cast<D3DRENDERSTATETYPE>(kFlareRenderStates[i].state), values[i]);
            }
            session.RenderFlare(SweepCamera(), sun, kFrameMilliseconds);
            bool kept = true;
            for (int i = 0; i < kStates; ++i) {
                DWORD after = 0;
                // Asked of the device itself and before EndFrame, so a difference comes from
                // RenderFlare.
                d3d->GetRenderState(static_cast<D3DRENDERSTATETYPE>(kFlareRenderStates[i].state), &after);
                if (after != values[i]) {
                    PrintText(stdout, "  frame %d: state %d is %lu after Render, was %lu\n", frame,
                              static_cast<int>(kFlareRenderStates[i].state), static_cast<unsigned long>(after),
                              static_cast<unsigned long>(values[i]));
                    kept = false;
                }
            }
            counting.EndFrame();
            // A frame counts once, however many of its states changed.
            changedFrames += !kept;
        }
        // A session that is not attached ends the whole check, and the remaining sets are not
        // tried.
        if (!session.Attached()) {
            PrintText(stdout, "%s\n", session.Problem().c_str());
            return 1;
        }
        PrintText(stdout, "states %lu %lu %lu %lu %lu: %d frames, %d with a state changed, %d flare triangles\n",
                  static_cast<unsigned long>(values[0]), static_cast<unsigned long>(values[1]),
                  static_cast<unsigned long>(values[2]), static_cast<unsigned long>(values[3]),
                  static_cast<unsigned long>(values[4]), kFramesPerSet, changedFrames, counting.textured);
        // A flare that drew nothing would keep the states trivially, so triangles are required
        // too; one failed set keeps `ok` false.
        ok &= changedFrames == 0 && counting.textured > 0;
    }
    PrintText(stdout, ok ? "states kept on the device\n" : "STATES CHANGED or the flare never drew\n");
    return ok ? 0 : 1;
}
