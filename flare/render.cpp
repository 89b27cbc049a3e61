#include "flare/fade.h"
#include "flare/lens_flare.h"
#include "flare/occlusion_ray.h"
#include "flare/sun_projection.h"
#include "flare/viewport.h"
#include "flare/visibility.h"
#include "host/message.h"

namespace {

constexpr const char* kModelName = "model";
constexpr const char* kSunVisibleFormat = "l";

}  // namespace

int32_t LensFlare::Render(int32_t, int32_t) {
    if (!enabled || !IsAttached()) {
        return 0;
    }
    const Viewport viewport = ViewportOf(*camera);
    const SunProjection projection = ProjectLight(*camera, lightPosition, viewport);
    const OcclusionRay ray = MakeOcclusionRay(*camera, projection, host->LookupId(kModelName, kModelName));

    const bool visible = IsSunVisible(lightPosition, projection, viewport, *renderer, ray);
    fade = FadeToward(fade, visible, timeStep);
    if (visible) {
        lastScreenPosition[0] = projection.screenX;
        lastScreenPosition[1] = projection.screenY;
    }
    sunVisible = visible ? 1 : 0;
    host->SendEntityMessage(MSG_SUN_VISIBLE, meteoId, 0, kSunVisibleFormat, &sunVisible);

    alpha = intensity * fade;
    if (alpha != 0.0f) {
        // While hidden the flare stays at the last visible position and fades out there.
        DrawElements(viewport, lastScreenPosition[0], lastScreenPosition[1]);
    }
    return 1;
}
