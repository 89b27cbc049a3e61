#include "flare/viewport.h"

#include "platform/maths.h"

Viewport ViewportOf(const Camera& camera) {
    Viewport viewport;
    viewport.width = platform::WrappingSub(camera.viewportRight, camera.viewportLeft);
    viewport.height = platform::WrappingSub(camera.viewportBottom, camera.viewportTop);
    viewport.centreX = static_cast<float>(viewport.width / 2);
    viewport.centreY = static_cast<float>(viewport.height / 2);
    viewport.focal = camera.projectionScale * static_cast<float>(viewport.width) * 0.5f;
    return viewport;
}
