#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "host/message.h"
#include "platform/maths.h"
#include "platform/web/web_interface.h"
#include "tools/designer/host/web_host.h"

// What the page calls: the entity's operations as the host calls them, the camera record the
// host owns, the light block it hands over, and the entity's copy of the element table. Entity
// addresses are offsets into the module's memory; floats cross as their bits.
namespace {

WebRenderer renderer;
Camera camera;
WebHost host(&renderer, &camera);
// The light-position block: four words, the last three the light's x, y and z. Above the
// lowest 64 KiB, as the build lays every object out.
float lightBlock[4];
Message message;
float square[3];

Entity* AsEntity(uint32_t entity) { return reinterpret_cast<Entity*>(static_cast<uintptr_t>(entity)); }
LensFlare* AsFlare(uint32_t entity) { return static_cast<LensFlare*>(AsEntity(entity)); }
uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
float Float(uint32_t bits) { return platform::BitsAsFloat(bits); }

int32_t Send(uint32_t entity, int32_t code, uint32_t data) {
    message = {0, code, 0, 0, data};
    return AsEntity(entity)->OnMessage(&message);
}

}  // namespace

extern "C" {

PLATFORM_WEB_EXPORT("Create") uint32_t WebCreate() { return Address(CreateEntity(nullptr)); }
PLATFORM_WEB_EXPORT("Destroy") void WebDestroy(uint32_t entity) { delete AsEntity(entity); }
PLATFORM_WEB_EXPORT("Init") int32_t WebInit(uint32_t entity, int32_t withHost) {
    return AsEntity(entity)->Init(withHost != 0 ? &host : nullptr);
}
PLATFORM_WEB_EXPORT("SetTimeStep") int32_t WebSetTimeStep(uint32_t entity, uint32_t milliseconds) {
    return AsEntity(entity)->SetTimeStep(milliseconds);
}
PLATFORM_WEB_EXPORT("Render") int32_t WebRender(uint32_t entity) { return AsEntity(entity)->Render(0, 0); }
PLATFORM_WEB_EXPORT("SendLight") int32_t WebSendLight(uint32_t entity, uint32_t x, uint32_t y, uint32_t z) {
    lightBlock[0] = 0.0f;
    lightBlock[1] = Float(x);
    lightBlock[2] = Float(y);
    lightBlock[3] = Float(z);
    return Send(entity, MSG_LIGHT_POSITION, Address(lightBlock));
}
// Any other message; one whose data is an address below the lowest mapped one.
PLATFORM_WEB_EXPORT("SendMessage") int32_t WebSendMessage(uint32_t entity, int32_t code, uint32_t data) {
    return Send(entity, code, data);
}
PLATFORM_WEB_EXPORT("Enable") int32_t WebEnable(uint32_t entity, int32_t on) {
    return Send(entity, MSG_ENABLE, on != 0 ? 1u : 0u);
}
PLATFORM_WEB_EXPORT("SendNullMessage") int32_t WebSendNullMessage(uint32_t entity) {
    return AsEntity(entity)->OnMessage(nullptr);
}
PLATFORM_WEB_EXPORT("SetParam") int32_t WebSetParam(uint32_t entity, int32_t index, uint32_t value) {
    return AsEntity(entity)->SetParam(index, Float(value));
}
PLATFORM_WEB_EXPORT("SetParams")
int32_t WebSetParams(uint32_t entity, uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4, uint32_t p5) {
    return AsEntity(entity)->SetParams(p0, p1, p2, p3, p4, p5);
}
PLATFORM_WEB_EXPORT("OnCommand") int32_t WebOnCommand(uint32_t entity, int32_t id, int32_t a, int32_t b) {
    return AsEntity(entity)->OnCommand(id, a, b);
}

PLATFORM_WEB_EXPORT("CameraPosition") uint32_t WebCameraPosition() { return Address(camera.position); }
PLATFORM_WEB_EXPORT("SetCameraPosition") void WebSetCameraPosition(uint32_t x, uint32_t y, uint32_t z) {
    camera.position[0] = Float(x);
    camera.position[1] = Float(y);
    camera.position[2] = Float(z);
}
PLATFORM_WEB_EXPORT("SetCameraAngles") void WebSetCameraAngles(uint32_t pitch, uint32_t yaw, uint32_t roll) {
    camera.pitch = Float(pitch);
    camera.yaw = Float(yaw);
    camera.roll = Float(roll);
}
PLATFORM_WEB_EXPORT("SetCameraViewport")
void WebSetCameraViewport(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    camera.viewportLeft = left;
    camera.viewportTop = top;
    camera.viewportRight = right;
    camera.viewportBottom = bottom;
}
PLATFORM_WEB_EXPORT("SetCameraScale") void WebSetCameraScale(uint32_t scale) { camera.projectionScale = Float(scale); }

// The entity's rows, which the drawing pass reads; the built-in ones, which Init copies there.
PLATFORM_WEB_EXPORT("WriteElement")
void WebWriteElement(uint32_t entity, int32_t row, int32_t texture, uint32_t axisPosition, uint32_t relativeSize,
                     uint32_t red, uint32_t green, uint32_t blue) {
    if (row < 0 || row >= kFlareElementCount) {
        return;
    }
    AsFlare(entity)->elements[row] = {
        texture, Float(axisPosition), Float(relativeSize), Float(red), Float(green), Float(blue), 0};
}
// Where the last frame laid row's square out, for the page to outline it: the centre on the
// axis from the viewport's centre through the light, and the side, as the drawing pass lays
// them out before it rounds them. The address of x, y and side.
PLATFORM_WEB_EXPORT("ElementSquare") uint32_t WebElementSquare(uint32_t entity, int32_t row) {
    const LensFlare& flare = *AsFlare(entity);
    if (row < 0 || row >= kFlareElementCount) {
        return 0;
    }
    const FlareElement& e = flare.elements[row];
    const int32_t width =
        static_cast<int32_t>(static_cast<uint32_t>(camera.viewportRight) - static_cast<uint32_t>(camera.viewportLeft));
    square[0] = flare.screenCentre[0] + e.axisPosition * flare.axis[0];
    square[1] = flare.screenCentre[1] + e.axisPosition * flare.axis[1];
    square[2] = static_cast<float>(width) * e.relativeSize;
    return Address(square);
}
// The fade, 0 to 1, the last frame drew with.
PLATFORM_WEB_EXPORT("Fade") uint32_t WebFade(uint32_t entity) { return platform::FloatBits(AsFlare(entity)->fade); }
PLATFORM_WEB_EXPORT("ElementCount") int32_t WebElementCount() { return kFlareElementCount; }
// Field 0 the texture, 1 to 5 the five floats' bits.
PLATFORM_WEB_EXPORT("BuiltInElementField") uint32_t WebBuiltInElementField(int32_t row, int32_t field) {
    if (row < 0 || row >= kFlareElementCount) {
        return 0;
    }
    const FlareElement& e = kFlareElements[row];
    const float values[] = {e.axisPosition, e.relativeSize, e.red, e.green, e.blue};
    return field == 0   ? static_cast<uint32_t>(e.textureIndex)
           : field <= 5 ? platform::FloatBits(values[field - 1])
                        : 0u;
}
}
