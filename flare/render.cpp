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

    const Viewport viewport = ViewportOf(frameCamera);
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
