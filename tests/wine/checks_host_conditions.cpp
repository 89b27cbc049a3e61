/*
 * Renders under unusual thread and host states and checks that the frame stays the same or ends in
 * known values. AttachedEntity gives a check a reset world and a new entity; the check then places
 * the camera and light, empties the log, calls Render and examines the log. The two floating-point
 * checks keep one frame as a reference and compare later ones with it byte for byte. A new entity
 * for each of those frames keeps the fade at the same starting point.
 */
#include <cstring>

#include "host/message.h"
#include "tests/wine/checks.h"
#include "tests/wine/console.h"
#include "tests/wine/scripted_host.h"
#include "tools/lib/thread_state/host_mxcsr.h"
#include "tools/lib/thread_state/x87_control_word.h"
#include "tools/lib/windows/entity_slots.h"

// The conditions of a real Direct3D host: the thread's x87 precision as a device leaves it,
// large camera angles, light messages at unmapped or odd addresses, far and near lights, and a
// renderer whose GetRenderState fails without writing.
namespace {

struct Angles {
    float pitch, yaw, roll;
    float light[3];  // straight ahead of a camera at (0, 200, 0)
};

const Angles kAngles[] = {
    {0.0f, 12345.67f, 0.0f, {-70.9794693f, 200.0f, 70.4408569f}},
    {1099511627776.0f, 0.0f, 0.0f, {-0.0f, 240.570496f, -91.4004059f}},
    {3892814282752.0f, 0.3f, 0.0f, {-7.00368404f, 297.151093f, -22.6410046f}},  // bits 0x54629774
};

// Takes the address as a bare number, so a caller can pass one that no valid float pointer could
// hold.
void SendLight(void* entity, uint32_t data) {
    Message message = {0, MSG_LIGHT_POSITION, 0, 0, data};
    CallSlot<int32_t>(entity, slot::kOnMessage, &message);
}

// Message data is one 32-bit word. Pointers have that width in this build, so the cast loses
// nothing.
uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

void SetLight(void* entity, const float xyz[3]) {
    float block[4] = {0.0f, xyz[0], xyz[1], xyz[2]};
    SendLight(entity, Address(block));
}

// Comparing whole records, padding included, works because Record zeroes a record before filling
// it. The records also hold addresses, those of the ray's start and of the visibility flag, so two
// runs match only if these lie at the same places in both.
bool SameCalls(const CallLog& a, const CallLog& b) {
    return a.count == b.count && std::memcmp(a.calls, b.calls, sizeof(Call) * static_cast<size_t>(a.count)) == 0;
}

// Returns an entity the caller must destroy. Reset comes first, so camera and renderer settings
// have to be made after this call. The log still holds the calls of Init, and callers set its
// count to 0 before Render.
void* AttachedEntity(const EntityModule& module, ScriptedWorld& f) {
    f.Reset();
    void* entity = module.Create(nullptr);
    CallSlot<int32_t>(entity, slot::kInit, &f.host);
    CallSlot<int32_t>(entity, slot::kSetTimeStep, 100u);
    return entity;
}

void CheckFramesUnderEachControlWord(const EntityModule& module) {
    static ScriptedWorld f;
    static CallLog reference;
    const uint16_t words[] = {kX87Windows, kX87Direct3D9, kX87Extended};
    for (const Angles& a : kAngles) {
        for (uint16_t word : words) {
            void* entity = AttachedEntity(module, f);
            f.camera.position[1] = 200.0f;
            f.camera.pitch = a.pitch;
            f.camera.yaw = a.yaw;
            f.camera.roll = a.roll;
            SetLight(entity, a.light);
            f.log.count = 0;
            {
                // The control word is changed for the Render call alone; leaving the block puts it
                // back before the checks run.
                ScopedX87ControlWord precision(word);
                CallSlot<int32_t>(entity, slot::kRender, 0, 0);
            }
            CheckEqual(ReadField<int32_t>(entity, field::kSunVisible), 1, "the light straight ahead is visible");
            // One LookupId, one RayTest, one message, 5 states saved, 5 set, 34 triangles and 5
            // states restored: 52 calls.
            CheckEqual(f.log.count, 1 + 1 + 1 + 5 + 5 + 34 + 5, "a drawn frame");
            // The first control word supplies the reference, renewed for each set of angles.
            if (word == words[0]) {
                __builtin_memcpy(&reference, &f.log, sizeof reference);
            } else {
                Check(SameCalls(f.log, reference), "the frame does not depend on the x87 control word");
            }
            // The entity is destroyed before the next one is created, which lets the heap hand out
            // the same block again; the logged flag address depends on it.
            DestroyEntity(entity);
        }
    }
}

// Suns near two corners, so that squares are cut, under every awkward MXCSR a host thread may
// hold: the frames of the default one, no trap, and the host's value back on return.
void CheckFramesUnderEachMxcsr(const EntityModule& module) {
    static ScriptedWorld f;
    static CallLog reference;
    // Seen from the camera at height 200, the two offsets are exact opposites: (-98.4375, 73.4375)
    // and (98.4375, -73.4375) at depth 100.
    const float corners[][3] = {{-98.4375f, 273.4375f, 100.0f}, {98.4375f, 126.5625f, 100.0f}};
    for (const auto& light : corners) {
        void* entity = AttachedEntity(module, f);
        f.camera.position[1] = 200.0f;
        SetLight(entity, light);
        f.log.count = 0;
        CallSlot<int32_t>(entity, slot::kRender, 0, 0);
        CheckEqual(f.log.count, 1 + 1 + 1 + 5 + 5 + 34 + 5, "a drawn frame near a corner");
        __builtin_memcpy(&reference, &f.log, sizeof reference);
        DestroyEntity(entity);
        for (uint32_t mxcsr : kHostMxcsrs) {
            entity = AttachedEntity(module, f);
            f.camera.position[1] = 200.0f;
            SetLight(entity, light);
            f.log.count = 0;
            uint32_t onReturn;
            {
                ScopedMxcsr thread(mxcsr);
                CallSlot<int32_t>(entity, slot::kRender, 0, 0);
                // Must be read inside the block, since the end of the scope puts the earlier value
                // back. The whole register is compared, so a status flag raised by Render and left
                // set would count as a difference.
                onReturn = platform::ReadMxcsr();
            }
            CheckEqual(onReturn, mxcsr, "Render hands back the host's MXCSR");
            Check(SameCalls(f.log, reference), "the frame does not depend on the MXCSR");
            DestroyEntity(entity);
        }
    }
}

void CheckLightMessages(const EntityModule& module) {
    static ScriptedWorld f;
    void* entity = AttachedEntity(module, f);
    const float xyz[3] = {1.0f, 2.0f, 3.0f};
    SetLight(entity, xyz);
    // Windows keeps the lowest 64 KB of a process unmapped. The block at 0xfffc has its first word
    // there and its coordinates from 0x10000 on.
    const uint32_t unmapped[] = {0x0u, 0x4u, 0x10u, 0xfffcu};
    for (uint32_t data : unmapped) {
        Message message = {0, MSG_LIGHT_POSITION, 0, 0, data};
        CheckEqual(CallSlot<int32_t>(entity, slot::kOnMessage, &message), 0, "an unmapped light block answers 0");
        // 0x40400000 is 3.0, the z of the light set before the loop.
        CheckEqual(ReadField<uint32_t>(entity, field::kLightPosition + 8), 0x40400000u, "and changes nothing");
    }
    unsigned char storage[24] = {};
    const float odd[3] = {-5.5f, 7.25f, 1e30f};
    // The block starts at storage + 1 and its coordinates 4 bytes later, so they end at byte 17 of
    // 24. They are copied as bytes because a float store needs an aligned address.
    __builtin_memcpy(storage + 1 + 4, odd, sizeof odd);
    SendLight(entity, Address(storage + 1));
    // 0x40e80000 is 7.25, the y coordinate.
    CheckEqual(ReadField<uint32_t>(entity, field::kLightPosition + 4), 0x40e80000u, "a light block at an odd address");
    DestroyEntity(entity);
}

// Lights 1e30 away and 1e-29 near, behind a building: the ray ends 1000 units toward them,
// (300, 200, 1000) / |(3, 2, 10)| * 100, and the light is hidden.
void CheckFarAndNearLights(const EntityModule& module) {
    static ScriptedWorld f;
    void* entity = AttachedEntity(module, f);
    // With 0.5 the ray counts as blocked; the scripted default of 2.0 leaves the light visible.
    f.renderer.rayResult = 0.5f;
    // Squaring these as floats fails at both ends: 1e60 overflows and 1e-58 becomes 0, so a plain
    // length would be infinite or zero. The near light also needs a camera at the origin, since
    // 1e-29 added to a coordinate such as 1.0 is rounded away.
    const float lights[][3] = {{3e29f, 2e29f, 1e30f}, {3e-30f, 2e-30f, 1e-29f}};
    for (const auto& light : lights) {
        SetLight(entity, light);
        f.log.count = 0;
        CallSlot<int32_t>(entity, slot::kRender, 0, 0);
        // Record 0 is LookupId. The count is tested first because record 1 could otherwise be left
        // over from an earlier frame.
        Check(f.log.count > 1 && f.log.calls[1].op == Op::RayTest, "the far or near light is ray tested");
        const float* to = f.log.calls[1].rayTo;
        Check(to[0] > 282.2f && to[0] < 282.3f && to[1] > 188.1f && to[1] < 188.2f && to[2] > 940.7f && to[2] < 940.8f,
              "the ray ends 1000 units toward the light");
        CheckEqual(ReadField<int32_t>(entity, field::kSunVisible), 0, "the building hides it");
    }
    DestroyEntity(entity);
}

void CheckUnreadableStates(const EntityModule& module) {
    static ScriptedWorld f;
    void* entity = AttachedEntity(module, f);
    // GetRenderState now answers -1 and leaves the output untouched, so the entity has no host
    // value to save.
    f.renderer.readsStates = false;
    const float ahead[3] = {0.0f, 0.0f, 100.0f};
    SetLight(entity, ahead);
    f.log.count = 0;
    CallSlot<int32_t>(entity, slot::kRender, 0, 0);
    // Pairs of state and value, in the order of the restore.
    const uint32_t defaults[5][2] = {{27, 0}, {19, 2}, {20, 1}, {14, 1}, {28, 0}};
    // The restore is the last five calls of the frame, so it is found by counting back from the
    // end.
    const int restore = f.log.count - 5;
    for (int s = 0; s < 5; ++s) {
        const Call& call = f.log.calls[restore + s];
        Check(call.op == Op::SetRenderState && call.arg[0] == defaults[s][0] && call.arg[1] == defaults[s][1],
              "a state that cannot be read is restored to Direct3D's default");
    }
    DestroyEntity(entity);
}

}  // namespace

void CheckDirect3DHostConditions(const EntityModule& module) {
    CheckFramesUnderEachControlWord(module);
    CheckFramesUnderEachMxcsr(module);
    CheckLightMessages(module);
    CheckFarAndNearLights(module);
    CheckUnreadableStates(module);
}
