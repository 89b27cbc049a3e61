// A frame of the lens flare, in the order the host sees it:
//
// 1. Nothing at all while the flare is switched off or not attached (Init stopped early).
// 2. The viewport is read once; the light is turned into the view and projected.
// 3. The host names the "model" id and the occlusion ray is made; the light is visible when it
//    is above the horizon, in front of the camera, inside a viewport with an area, and the
//    renderer's ray test finds a clear view. The tests stop at the first that fails, so the ray
//    test, the dearest, runs only for a light on screen.
// 4. The fade moves toward 1 or 0 by the time step at a fixed rate, so a flare fades in and out
//    in the same time whatever the frame rate. While the light is hidden the flare stays where
//    it was last seen and fades out there, rather than jumping to a light behind a wall.
// 5. The host entity "meteo" is told whether the sun is visible, every frame.
// 6. While anything of the fade is left, the seventeen elements are laid out on the line from
//    that position through the viewport's centre and drawn additively, with the renderer's
//    five states put back afterwards (draw_elements.cpp). The layout runs four elements at a
//    time, lane by lane the scalar arithmetic, for the frame's cost; the pass notices a
//    viewport the renderer changes under it and cuts the rest of the squares to the new one.
//
// The module's arithmetic runs under its own MXCSR and hands the host's back, flags included,
// around every call into the host (platform/mxcsr.h): the host's thread may hold any. The same
// frame written plainly, element by element, is tests/reference/reference_render.cpp, and the
// module is held to it call for call; docs/performance.md says what the fast form costs.
#include "flare/fade.h"
#include "flare/lens_flare.h"
#include "flare/occlusion_ray.h"
#include "flare/sprite_square.h"
#include "flare/sun_projection.h"
#include "flare/viewport.h"
#include "flare/visibility.h"
#include "host/message.h"
#include "platform/mxcsr.h"

namespace {

constexpr const char* kModelName = "model";
constexpr const char* kSunVisibleFormat = "l";

}  // namespace

int32_t LensFlare::Render(int32_t, int32_t) {
    if (!enabled || !IsAttached()) {
        return 0;
    }
    platform::ModuleArithmetic arithmetic;
    // A callback may attach the entity again; this frame goes on with the objects it began with.
    Host& frameHost = *host;
    Renderer& frameRenderer = *renderer;
    const Camera& frameCamera = *camera;

    const Viewport viewport = ReadViewport(frameCamera);
    const SunProjection projection = ProjectLight(frameCamera, lightPosition, viewport);
    int32_t modelId;
    {
        platform::HostCall call(arithmetic);
        modelId = frameHost.LookupId(kModelName, kModelName);
    }
    const OcclusionRay ray = MakeOcclusionRay(frameCamera, projection, modelId);

    const bool visible = IsSunVisible(lightPosition, projection, viewport, frameRenderer, ray, arithmetic);
    fade = FadeToward(fade, visible, timeStep);
    if (visible) {
        lastScreenPosition[0] = projection.screenX;
        lastScreenPosition[1] = projection.screenY;
    }
    sunVisible = visible ? 1 : 0;
    {
        platform::HostCall call(arithmetic);
        frameHost.SendEntityMessage(MSG_SUN_VISIBLE, meteoId, 0, kSunVisibleFormat, &sunVisible);
    }

    alpha = intensity * fade;
    if (alpha != 0.0f) {
        // While hidden the flare stays at the last visible position and fades out there.
        DrawElements({frameRenderer, frameCamera, arithmetic}, viewport);
    }
    return 1;
}
