/*
 * Plays the host and the renderer for the module under test. Both are objects with a hand-built
 * function table, and the functions record their arguments in a shared call log before answering
 * with values the test has set. MakeScriptedHost fills the tables and connects host, renderer,
 * camera and log, so it must run before the module sees the host. Table positions without a
 * scripted function end the process when called.
 */
#include "tests/wine/scripted_host.h"

#include "tests/wine/console.h"
#include "tests/wine/host_table_positions.h"
#include "tools/lib/host_doubles/default_camera.h"
#include "tools/lib/host_doubles/noop_host.h"
#include "tools/lib/host_doubles/texture_name.h"

namespace {

// Zeroing the record clears unused arguments and padding left from an earlier use, which lets
// tests compare records byte for byte. The reference points into the log itself, so callers fill
// the record in place.
Call& Record(CallLog* log, Op op) {
    if (log->count == kMaxCalls) {
        Abort("call log full");
    }
    Call& call = log->calls[log->count++];
    __builtin_memset(&call, 0, sizeof call);
    call.op = op;
    return call;
}

// Keeps at most 31 characters and a terminator; a longer text is cut and a null pointer becomes an
// empty text.
void CopyText(char (&to)[32], const char* from) {
    int i = 0;
    for (; from != nullptr && from[i] != '\0' && i < 31; ++i) {
        to[i] = from[i];
    }
    to[i] = '\0';
}

// Stands in for functions with other parameter lists. The mismatch does no harm because Abort does
// not return, so the stack is never unwound to the caller.
void __thiscall UnexpectedHostCall(ScriptedHost*) { Abort("the module called a host position it must not use"); }

void __thiscall UnexpectedRendererCall(ScriptedRenderer*) {
    Abort("the module called a renderer position it must not use");
}

int32_t __thiscall LookupId(ScriptedHost* self, const char* name, const char* kind) {
    Call& call = Record(self->log, Op::LookupId);
    CopyText(call.text[0], name);
    CopyText(call.text[1], kind);
    // Compares the two pointers, not the texts, to record whether the module passed one string
    // twice.
    call.arg[0] = name == kind ? 1u : 0u;
    return self->modelId;
}

int32_t __thiscall FindEntity(ScriptedHost* self, const char* name, int32_t zero) {
    Call& call = Record(self->log, Op::FindEntity);
    CopyText(call.text[0], name);
    call.arg[0] = static_cast<uint32_t>(zero);
    return self->meteoId;
}

// Takes variable arguments, so it is __cdecl: the object comes first on the stack and the caller
// removes the arguments. The other table functions are __thiscall, with the object in a register.
int32_t __cdecl SendEntityMessage(ScriptedHost* self, int32_t code, int32_t target, int32_t zero, const char* format,
                                  ...) {
    Call& call = Record(self->log, Op::SendEntityMessage);
    __builtin_va_list rest;
    __builtin_va_start(rest, format);
    const int32_t* flag = __builtin_va_arg(rest, const int32_t*);
    __builtin_va_end(rest);
    call.arg[0] = static_cast<uint32_t>(code);
    call.arg[1] = static_cast<uint32_t>(target);
    call.arg[2] = static_cast<uint32_t>(zero);
    call.arg[3] = reinterpret_cast<uintptr_t>(flag);
    CopyText(call.text[0], format);
    // The value is copied during the call, because the entity may change the field behind the
    // pointer in a later frame.
    call.sunVisibleValue = *flag;
    return 0;
}

void* __thiscall GetSubsystem(ScriptedHost* self, int32_t which) {
    Record(self->log, Op::GetSubsystem).arg[0] = static_cast<uint32_t>(which);
    // A marker value, not an object. It is never dereferenced here; GetRenderer logs what it
    // receives, so a test can see that the marker was passed on.
    return reinterpret_cast<void*>(kSubsystemHandle);
}

void* __thiscall GetRenderer(ScriptedHost* self, void* subsystem) {
    Record(self->log, Op::GetRenderer).arg[0] = reinterpret_cast<uintptr_t>(subsystem);
    return self->renderer;
}

Camera* __thiscall GetCamera(ScriptedHost* self, int32_t which) {
    Record(self->log, Op::GetCamera).arg[0] = static_cast<uint32_t>(which);
    return self->camera;
}

int32_t __thiscall LoadTexture(ScriptedRenderer* self, const char* fileName) {
    Call& call = Record(self->log, Op::LoadTexture);
    CopyText(call.text[0], fileName);
    const int32_t index = FlareTextureIndex(fileName);
    // The handle follows from the file name, not from the order of loading: with a first handle of
    // 0, lensflare3.tf gets 3. The one index chosen by the test is refused with -1.
    return index == self->refuseTexture ? -1 : self->firstTextureHandle + index;
}

int32_t __thiscall DrawTriangle(ScriptedRenderer* self, const ScreenVertex* vertices, int32_t texture) {
    Call& call = Record(self->log, Op::DrawTriangle);
    call.arg[0] = static_cast<uint32_t>(texture);
    // The vertices are copied because the caller's array need not outlive the call.
    __builtin_memcpy(call.vertices, vertices, sizeof call.vertices);
    // The answer changes with each triangle, so a module that treated some value as a failure
    // would stop drawing or behave differently partway through a frame.
    return self->drawResult++;
}

int32_t __thiscall SetRenderState(ScriptedRenderer* self, int32_t state, uint32_t value) {
    Call& call = Record(self->log, Op::SetRenderState);
    call.arg[0] = static_cast<uint32_t>(state);
    call.arg[1] = value;
    // The mask keeps the index between 0 and 63, so states 64 apart share an entry.
    self->renderStates[state & 63] = value;
    return 0;
}

int32_t __thiscall GetRenderState(ScriptedRenderer* self, int32_t state, uint32_t* value) {
    Record(self->log, Op::GetRenderState).arg[0] = static_cast<uint32_t>(state);
    // Returns without touching the output, as a device that cannot report its states would; the
    // call has been logged all the same.
    if (!self->readsStates) {
        return -1;
    }
    *value = self->renderStates[state & 63];
    return 0;
}

float __thiscall RayTest(ScriptedRenderer* self, const float* from, const float* to, float* a, float* b, float* c,
                         float* point, int32_t zero, const int32_t* ids) {
    Call& call = Record(self->log, Op::RayTest);
    __builtin_memcpy(call.rayFrom, from, sizeof call.rayFrom);
    __builtin_memcpy(call.rayTo, to, sizeof call.rayTo);
    // Reads two entries, so the module has to pass a list at least that long.
    call.rayIds[0] = ids[0];
    call.rayIds[1] = ids[1];
    // Records that the three outputs share one scratch float, which is why a single write through
    // the first is enough below.
    call.arg[0] = (a == b && b == c) ? 1u : 0u;
    call.arg[1] = point != nullptr ? 1u : 0u;
    call.arg[2] = static_cast<uint32_t>(zero);
    call.arg[3] = reinterpret_cast<uintptr_t>(from);
    *a = 123.0f;
    // Arbitrary numbers in the outputs, so that a module using them instead of the returned value
    // would give itself away.
    point[0] = point[1] = point[2] = 456.0f;
    return self->rayResult;
}

// One pair of tables serves all scripted hosts and renderers, since what differs between them is
// kept in the objects.
void* hostTable[wine_host_table::kPositions];
void* rendererTable[wine_renderer_table::kPositions];

void BuildTables() {
    // The whole table is filled first and the supported positions are put in afterwards; the other
    // way round would overwrite them.
    for (void*& entry : hostTable) {
        entry = reinterpret_cast<void*>(&UnexpectedHostCall);
    }
    hostTable[wine_host_table::kLookupId] = reinterpret_cast<void*>(&LookupId);
    hostTable[wine_host_table::kFindEntity] = reinterpret_cast<void*>(&FindEntity);
    hostTable[wine_host_table::kSendEntityMessage] = reinterpret_cast<void*>(&SendEntityMessage);
    hostTable[wine_host_table::kGetSubsystem] = reinterpret_cast<void*>(&GetSubsystem);
    hostTable[wine_host_table::kGetRenderer] = reinterpret_cast<void*>(&GetRenderer);
    hostTable[wine_host_table::kGetCamera] = reinterpret_cast<void*>(&GetCamera);

    for (void*& entry : rendererTable) {
        entry = reinterpret_cast<void*>(&UnexpectedRendererCall);
    }
    rendererTable[wine_renderer_table::kLoadTexture] = reinterpret_cast<void*>(&LoadTexture);
    rendererTable[wine_renderer_table::kDrawTriangle] = reinterpret_cast<void*>(&DrawTriangle);
    rendererTable[wine_renderer_table::kSetRenderState] = reinterpret_cast<void*>(&SetRenderState);
    rendererTable[wine_renderer_table::kGetRenderState] = reinterpret_cast<void*>(&GetRenderState);
    rendererTable[wine_renderer_table::kRayTest] = reinterpret_cast<void*>(&RayTest);
}

}  // namespace

// Puts everything back to a working state and can be called again for a reused world. The host and
// renderer keep pointers to the other objects, so all four must stay alive while a module is
// attached.
void MakeScriptedHost(ScriptedHost& host, ScriptedRenderer& renderer, Camera& camera, CallLog& log) {
    BuildTables();
    __builtin_memset(&log, 0, sizeof log);
    camera = DefaultCamera();

    // Clears the saved render states and the draw counter too, so it must come before the fields
    // below are set.
    __builtin_memset(&renderer, 0, sizeof renderer);
    renderer.table = rendererTable;
    renderer.log = &log;
    // No texture has this index, so all four load.
    renderer.refuseTexture = -1;
    renderer.firstTextureHandle = 0;
    // A result the module takes as a clear view of the light; 0.5 is used where it should be
    // hidden.
    renderer.rayResult = 2.0f;
    renderer.readsStates = true;

    host.table = hostTable;
    host.log = &log;
    host.renderer = &renderer;
    host.camera = &camera;
    // These two ids return in the checks: 7 as the message target and 42 in the ray's id list.
    host.meteoId = 7;
    host.modelId = 42;
}
