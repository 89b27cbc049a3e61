/*
 * Runs Init against a full host, a null host and hosts that fail at different points, and checks
 * how far the attach got. The scripted world logs the calls, CheckAttachCalls compares them with
 * one fixed sequence, and field reads show what Init stored. The failure cases are rows of a
 * table; a row resets the world, breaks one thing and attaches a new entity. Render is then called
 * to show whether the entity regards itself as attached.
 */
#include "tests/wine/checks.h"
#include "tests/wine/console.h"
#include "tests/wine/scripted_host.h"
#include "tools/lib/host_doubles/noop_host.h"
#include "tools/lib/windows/entity_slots.h"

namespace {

// Stops at the first difference or at the end of the first text, so the last comparison is true
// only if both texts ended together: "meteo" against "meteor" compares the terminator with 'r' and
// fails. Neither pointer may be null.
bool SameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Checks that the log holds exactly the attach calls up to `calls` of them, in order.
void CheckAttachCalls(const CallLog& log, int calls, const char* what) {
    static const Op order[] = {Op::GetSubsystem, Op::GetRenderer, Op::GetCamera,   Op::LoadTexture,
                               Op::LoadTexture,  Op::LoadTexture, Op::LoadTexture, Op::FindEntity};
    static const char* const names[] = {"lensflare0.tf", "lensflare1.tf", "lensflare2.tf", "lensflare3.tf"};
    // With the wrong number of calls the records would not line up with the table, so the one
    // failed check is reported and the rest skipped.
    if (!CheckEqual(log.count, calls, what)) {
        return;
    }
    for (int i = 0; i < calls; ++i) {
        const Call& call = log.calls[i];
        Check(call.op == order[i], "attach calls come in order");
        switch (call.op) {
            case Op::GetSubsystem: CheckEqual(call.arg[0], 2, "GetSubsystem(2)"); break;
            case Op::GetRenderer: CheckEqual(call.arg[0], kSubsystemHandle, "GetRenderer gets the subsystem"); break;
            case Op::GetCamera: CheckEqual(call.arg[0], 0, "GetCamera(0)"); break;
            // The texture loads are calls 3 to 6, so call 3 belongs to the first name.
            case Op::LoadTexture: Check(SameText(call.text[0], names[i - 3]), "texture file names"); break;
            case Op::FindEntity:
                Check(SameText(call.text[0], "meteo"), "FindEntity(\"meteo\")");
                CheckEqual(call.arg[0], 0, "FindEntity's second argument is 0");
                break;
            default: break;
        }
    }
}

}  // namespace

void CheckInit(const EntityModule& module) {
    static ScriptedWorld a;

    a.Reset();
    void* entity = module.Create(nullptr);
    CheckEqual(CallSlot<int32_t>(entity, slot::kInit, &a.host), 1, "Init with a full host answers 1");
    CheckAttachCalls(a.log, 8, "a full Init makes eight calls");
    CheckEqual(ReadField<int32_t>(entity, field::kKind), 17, "Init stores the class code");
    CheckEqual(ReadField<int32_t>(entity, field::kMeteoId), 7, "meteoId");
    // The scripted renderer numbers textures from 0 and refuses with -1, so an Init that took 0
    // for a failure would stop here.
    CheckEqual(ReadField<int32_t>(entity, field::kTextures), 0, "texture handle 0 is a success");
    // Handles are 4 bytes each, which puts the fourth at offset 12.
    CheckEqual(ReadField<int32_t>(entity, field::kTextures + 12), 3, "fourth texture handle");
    CheckEqual(ReadField<uint32_t>(entity, field::kIntensity), 0x3f000000, "intensity 0.5");
    CheckEqual(ReadField<uintptr_t>(entity, field::kHost), reinterpret_cast<uintptr_t>(&a.host), "host kept");
    CheckEqual(ReadField<uintptr_t>(entity, field::kRenderer), reinterpret_cast<uintptr_t>(&a.renderer),
               "renderer kept");
    CheckEqual(ReadField<uintptr_t>(entity, field::kCamera), reinterpret_cast<uintptr_t>(&a.camera), "camera kept");
    // Row 16: texture 3, axis -1.31, size 0.19, colour 80, 25, 10, spare 0.
    const int row16 = field::kElements + 16 * 28;
    CheckEqual(ReadField<int32_t>(entity, row16), 3, "element 16 texture");
    CheckEqual(ReadField<uint32_t>(entity, row16 + 4), 0xbfa7ae14, "element 16 axis position");
    // 0x42a00000 is 80.0.
    CheckEqual(ReadField<uint32_t>(entity, row16 + 12), 0x42a00000, "element 16 red");
    DestroyEntity(entity);

    entity = module.Create(nullptr);
    // Empties the log after the earlier Init, so that a count of 0 shows the null host caused no
    // calls.
    a.Reset();
    CheckEqual(CallSlot<int32_t>(entity, slot::kInit, static_cast<ScriptedHost*>(nullptr)), 0, "null host");
    CheckEqual(a.log.count, 0, "a null host is not called");
    CheckEqual(ReadField<uintptr_t>(entity, field::kHost), 0, "the null host is stored");
    DestroyEntity(entity);

    // One way for the attach to go wrong. A refuseTexture of -1 refuses none of the four, and the
    // call count includes the call that failed.
    struct Failure {
        const char* what;
        bool noRenderer;
        bool noCamera;
        int32_t refuseTexture;
        int32_t meteoId;
        int calls;
    };
    // Three calls come before the textures, so refusing the first gives 3 + 1 = 4 calls and
    // refusing the third 3 + 3 = 6. The last row is different: all eight calls are made and Init
    // still answers 0, but the entity can render.
    const Failure failures[] = {
        {"no renderer stops after GetRenderer", true, false, -1, 7, 2},
        {"no camera stops after GetCamera", false, true, -1, 7, 3},
        {"a refused first texture stops at once", false, false, 0, 7, 4},
        {"a refused third texture stops at once", false, false, 2, 7, 6},
        {"no meteo entity still attaches", false, false, -1, -1, 8},
    };
    for (const Failure& f : failures) {
        a.Reset();
        if (f.noRenderer) {
            a.host.renderer = nullptr;
        }
        if (f.noCamera) {
            a.host.camera = nullptr;
        }
        // Must follow Reset, which puts the renderer and the host back to their working state.
        a.renderer.refuseTexture = f.refuseTexture;
        a.host.meteoId = f.meteoId;
        entity = module.Create(nullptr);
        CheckEqual(CallSlot<int32_t>(entity, slot::kInit, &a.host), 0, f.what);
        CheckAttachCalls(a.log, f.calls, f.what);
        // Forgets the attach calls, so that what the log holds next comes from Render.
        a.log.count = 0;
        CheckEqual(CallSlot<int32_t>(entity, slot::kRender, 0, 0), f.meteoId == -1 ? 1 : 0,
                   "Render runs only after an attach that reached the meteo lookup");
        // The number of calls is reduced to none or some, because the exact frame is not the
        // subject here.
        CheckEqual(a.log.count == 0 ? 0 : 1, f.meteoId == -1 ? 1 : 0, "Render calls nothing after a failed attach");
        // The missing entity is found by the last attach call, so the fields set in a full attach
        // must be filled here too.
        if (f.meteoId == -1) {
            CheckEqual(ReadField<int32_t>(entity, field::kMeteoId), -1, "meteoId -1 without meteo");
            CheckEqual(ReadField<uint32_t>(entity, field::kIntensity), 0x3f000000, "intensity set without meteo");
        }
        DestroyEntity(entity);
    }
}
