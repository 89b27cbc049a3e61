// A frame of the lens flare, in the order the host sees it:
//
// 1. Nothing at all while the flare is switched off or not attached (Init stopped early).
// 2. The viewport is read once; the light is turned into the view and projected.
// 3. The host names the "model" id, which goes into the occlusion ray; the light is visible
//    when it is above the horizon, in front of the camera, inside a viewport with an area, and
//    the renderer's ray test finds a clear view. The ray test, the dearest, runs only for a
//    light on screen.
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
// around every call into the host (platform/mxcsr.h): the host's thread may hold any. The
// lookup, the ray test and the message run as one run of host calls, and the drawing pass as
// another that ends the frame, so a drawn frame reads the register twice. The same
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

    // Everything the host's calls take is worked out before them, so that they run as one:
    // the model id goes into the ray as it comes back.
    const Viewport viewport = ReadViewport(frameCamera);
    const SunProjection projection = ProjectLight(frameCamera, lightPosition, viewport);
    OcclusionRay ray = MakeOcclusionRay(frameCamera, projection, 0);
    const bool onScreen = IsOnScreen(lightPosition, projection, viewport);
    // The fade either way: the ray test picks one among the calls, with no arithmetic.
    const float fadeIfVisible = FadeToward(fade, true, timeStep);
    const float fadeIfHidden = FadeToward(fade, false, timeStep);
    {
        platform::HostCall calls(arithmetic);
        ray.ids[0] = frameHost.LookupId(kModelName, kModelName);
        float scratch = 0.0f;
        float scratchPoint[3] = {0.0f, 0.0f, 0.0f};
        const bool visible = onScreen && IsClearView(frameRenderer.RayTest(ray.from, ray.to, &scratch, &scratch,
                                                                           &scratch, scratchPoint, 0, ray.ids));
        fade = visible ? fadeIfVisible : fadeIfHidden;
        if (visible) {
            lastScreenPosition[0] = projection.screenX;
            lastScreenPosition[1] = projection.screenY;
        }
        sunVisible = visible ? 1 : 0;
        frameHost.SendEntityMessage(MSG_SUN_VISIBLE, meteoId, 0, kSunVisibleFormat, &sunVisible);
    }

    alpha = intensity * fade;
    if (alpha != 0.0f) {
        // While hidden the flare stays at the last visible position and fades out there.
        DrawElements({frameRenderer, frameCamera, arithmetic}, viewport);
    }
    return 1;
}
