/*
 * Renders frames against the scripted host and checks the logged calls one by one, then the
 * vertices of one flare square. One entity lives through four Render calls: two with the light
 * ahead, one with it behind the camera and one disabled. Its fade and last draw position carry
 * over between them, so the order of the frames matters. The log count is set to 0 before a
 * checked frame, because the checks index the log from its start.
 */
#include "host/message.h"
#include "platform/maths.h"
#include "tests/wine/checks.h"
#include "tests/wine/console.h"
#include "tests/wine/scripted_host.h"
#include "tools/lib/windows/entity_slots.h"

namespace {

// The order matters as well as the values: the save, set and restore passes must all go through
// the states in this sequence.
constexpr int32_t kStates[5] = {27, 19, 20, 14, 28};
constexpr uint32_t kFlareValues[5] = {1, 2, 2, 0, 0};
// Differs from kFlareValues in all five places, so a state that is not restored shows up.
constexpr uint32_t kHostValues[5] = {0, 5, 6, 1, 1};

// The block is a local, so the entity has to copy the position before the message call returns.
void SetLight(void* entity, float x, float y, float z) {
    const float block[4] = {0.0f, x, y, z};
    Message message = {0, MSG_LIGHT_POSITION, 0, 0, reinterpret_cast<uintptr_t>(block)};
    CallSlot<int32_t>(entity, slot::kOnMessage, &message);
}

// Checks one frame's calls: the lookup, the ray test when `rayTested`, the message carrying
// `visible`, and, when `drawn`, the states saved and set, 34 triangles and the states restored.
// Answers the index of the first triangle, or -1.
int CheckFrameCalls(const CallLog& log, const void* entity, const Camera& camera, bool rayTested, int32_t visible,
                    bool drawn) {
    // The index walks along the log and its final value is the expected number of calls. Setting
    // the count to 0 does not clear old records, so the count check at the end is what rules out
    // stale ones.
    int i = 0;
    const Call* c = log.calls;
    Check(c[i].op == Op::LookupId && c[i].arg[0] == 1, "LookupId first, one text twice");
    ++i;
    if (rayTested) {
        Check(c[i].op == Op::RayTest, "then RayTest");
        // The fourth argument holds the address passed as the ray's start; the next check compares
        // the contents.
        Check(c[i].arg[3] != reinterpret_cast<uintptr_t>(camera.position), "the ray starts at a copy");
        CheckEqual(platform::FloatBits(c[i].rayFrom[2]), platform::FloatBits(camera.position[2]), "ray start");
        // The light is straight ahead along z, so the ray's whole length goes into z: from 3 to
        // 1003 in the frame of CheckDrawnFrame.
        CheckEqual(platform::FloatBits(c[i].rayTo[2]), platform::FloatBits(camera.position[2] + 1000.0f),
                   "ray end 1000 ahead");
        Check(c[i].arg[0] == 1 && c[i].arg[1] == 1 && c[i].arg[2] == 0, "ray scratch places and the zero");
        // 42 is the id the scripted LookupId answered, and -1 follows it in the list.
        Check(c[i].rayIds[0] == 42 && c[i].rayIds[1] == -1, "ray id list");
        ++i;
    }
    Check(c[i].op == Op::SendEntityMessage, "then the message to meteo");
    Check(c[i].arg[0] == 1575 && c[i].arg[1] == 7 && c[i].arg[2] == 0, "message code, target and zero");
    // The message carries the address of the entity's own field, not of a copy, while the value
    // was read at the time of the call.
    CheckEqual(c[i].arg[3], reinterpret_cast<uintptr_t>(entity) + field::kSunVisible, "the flag's address");
    CheckEqual(c[i].sunVisibleValue, visible, "the flag's value");
    ++i;
    if (!drawn) {
        CheckEqual(log.count, i, "nothing is drawn");
        return -1;
    }
    for (int s = 0; s < 5; ++s, ++i) {
        Check(c[i].op == Op::GetRenderState && c[i].arg[0] == static_cast<uint32_t>(kStates[s]), "state saved");
    }
    for (int s = 0; s < 5; ++s, ++i) {
        Check(c[i].op == Op::SetRenderState && c[i].arg[0] == static_cast<uint32_t>(kStates[s]) &&
                  c[i].arg[1] == kFlareValues[s],
              "flare state set");
    }
    // This is 13 in a frame with a ray test (3 calls, 5 saved, 5 set) and 12 without one.
    const int firstTriangle = i;
    for (int t = 0; t < 34; ++t, ++i) {
        Check(c[i].op == Op::DrawTriangle, "34 triangles");
    }
    for (int s = 0; s < 5; ++s, ++i) {
        Check(c[i].op == Op::SetRenderState && c[i].arg[0] == static_cast<uint32_t>(kStates[s]) &&
                  c[i].arg[1] == kHostValues[s],
              "state restored");
    }
    CheckEqual(log.count, i, "nothing after the restore");
    return firstTriangle;
}

// Row 2 of the flare is a square of a fifth of the width centred on the draw position.
void CheckRowTwo(const Call& triangle, float x, float y, uint32_t colour) {
    CheckEqual(triangle.arg[0], 2, "row 2 uses texture 2");
    const ScreenVertex& topLeft = triangle.vertices[0];
    const ScreenVertex& bottomRight = triangle.vertices[1];
    CheckEqual(platform::FloatBits(topLeft.x), platform::FloatBits(x - 64.0f), "row 2 left");
    CheckEqual(platform::FloatBits(topLeft.y), platform::FloatBits(y - 64.0f), "row 2 top");
    CheckEqual(platform::FloatBits(bottomRight.x), platform::FloatBits(x + 64.0f), "row 2 right");
    CheckEqual(platform::FloatBits(bottomRight.u), platform::FloatBits(1.0f), "row 2 u");
    CheckEqual(topLeft.diffuse, colour, "row 2 colour");
    CheckEqual(topLeft.specular, 0xff000000u, "specular");
    CheckEqual(platform::FloatBits(topLeft.z), platform::FloatBits(0.5f), "depth");
}

}  // namespace

void CheckDrawnFrame(const EntityModule& module) {
    static ScriptedWorld world;
    world.Reset();
    ScriptedHost& host = world.host;
    ScriptedRenderer& renderer = world.renderer;
    Camera& camera = world.camera;
    CallLog& log = world.log;
    // The host's values must be in place before Render, which reads them through GetRenderState
    // and has to put them back.
    for (int s = 0; s < 5; ++s) {
        renderer.renderStates[kStates[s]] = kHostValues[s];
    }
    camera.position[0] = 1.0f;
    camera.position[1] = 2.0f;
    camera.position[2] = 3.0f;

    void* entity = module.Create(nullptr);
    CheckEqual(CallSlot<int32_t>(entity, slot::kInit, &host), 1, "frame entity attaches");
    SetLight(entity, 1.0f, 2.0f, 103.0f);  // straight ahead, on screen at (320, 240)
    CallSlot<int32_t>(entity, slot::kSetTimeStep, 100u);

    // Drops the calls made by Init, so that the first record belongs to Render.
    log.count = 0;
    CheckEqual(CallSlot<int32_t>(entity, slot::kRender, 0, 0), 1, "a drawn frame answers 1");
    int first = CheckFrameCalls(log, entity, camera, true, 1, true);
    // A step of 100 ms is 0.1 s, and the fade grows by 3 per second, giving 0.3.
    CheckEqual(ReadField<uint32_t>(entity, field::kFade), platform::FloatBits(0.1f * 3.0f), "fade after one frame");
    if (first >= 0) {
        // A row is two triangles, so four are skipped to reach row 2.
        CheckRowTwo(log.calls[first + 4], 320.0f, 240.0f, 0x120606);
    }
    for (int s = 0; s < 5; ++s) {
        CheckEqual(renderer.renderStates[kStates[s]], kHostValues[s], "the host's states are back");
    }

    // A second visible frame raises the fade to about 0.6. The hidden frame that follows takes it
    // back to about 0.3, which is why row 2 is expected in the colour of the first frame.
    log.count = 0;
    CallSlot<int32_t>(entity, slot::kRender, 0, 0);
    log.count = 0;
    SetLight(entity, 1.0f, 2.0f, -97.0f);  // now behind the camera: hidden, no ray test
    CheckEqual(CallSlot<int32_t>(entity, slot::kRender, 0, 0), 1, "a hidden frame answers 1");
    first = CheckFrameCalls(log, entity, camera, false, 0, true);
    if (first >= 0) {
        // The light has no place on the screen now, so the flare stays at the last visible
        // position.
        CheckRowTwo(log.calls[first + 4], 320.0f, 240.0f, 0x120606);
    }

    // The low byte of 256 is 0, so this switches the entity off.
    Message disable = {0, MSG_ENABLE, 0, 0, 256};
    CallSlot<int32_t>(entity, slot::kOnMessage, &disable);
    log.count = 0;
    CheckEqual(CallSlot<int32_t>(entity, slot::kRender, 0, 0), 0, "a disabled frame answers 0");
    CheckEqual(log.count, 0, "and calls nothing");

    DestroyEntity(entity);
}
