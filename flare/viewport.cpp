/*
 * Derives the screen size, centre and focal length from the camera's edges and projection scale.
 */
#include "flare/viewport.h"

#include "platform/maths.h"

int32_t ViewportWidth(const Camera& camera) { return platform::WrappingSub(camera.viewportRight, camera.viewportLeft); }

int32_t ViewportHeight(const Camera& camera) {
    return platform::WrappingSub(camera.viewportBottom, camera.viewportTop);
}

Viewport ViewportOf(const Camera& camera) {
    Viewport viewport;
    viewport.width = ViewportWidth(camera);
    viewport.height = ViewportHeight(camera);
    // Integer halving truncates before the conversion: width 641 gives centre 320, while the focal
    // length uses the exact half, 320.5.
    viewport.centreX = static_cast<float>(viewport.width / 2);
    viewport.centreY = static_cast<float>(viewport.height / 2);
    viewport.focal = camera.projectionScale * static_cast<float>(viewport.width) * 0.5f;
    return viewport;
}
