/*
 * Answers the module's calls into a simulated host and renderer from a HostScript, and records
 * them in a TextOut. A callback first constructs a HostCallback, which checks the state the module
 * handed over and keeps the program's control words in force until the callback returns. It then
 * mixes its arguments into the frame's hash, stops there when the trace is quiet, and otherwise
 * writes its line inside an Unhashed scope. DrawTriangle and SetRenderState carry on when quiet,
 * since they also feed a real renderer or store a state. The script is held by reference, so a
 * changed field changes the next answer.
 */
#include "tools/lib/scene_player/trace_host.h"

#include <cstring>
#include <initializer_list>

#include "platform/mxcsr.h"
#include "tools/lib/host_doubles/texture_name.h"

namespace {

void Quoted(TextOut& out, const char* text) {
    out.Char('"');
    // A null text comes out as an empty pair of quotes, and a text without an end within 256
    // characters is cut there. TextBits has to keep the same limit and stops, or the hash would
    // cover other characters than the line shows.
    for (int i = 0; text != nullptr && text[i] != '\0' && i < 256; ++i) {
        out.Char(text[i]);
    }
    out.Char('"');
}

void Point(TextOut& out, const float* p) {
    out.Char('(').Float(p[0]).Text(", ").Float(p[1]).Text(", ").Float(p[2]).Char(')');
}

uint32_t Bits(float value) {
    uint32_t bits;
    // Copying the bits keeps apart values that compare equal, such as 0.0 and -0.0, and lets a NaN
    // be hashed like any other value.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t Bits(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

// The characters Quoted writes, as one value.
uint32_t TextBits(const char* text) {
    uint32_t hash = 2166136261u;
    for (int i = 0; text != nullptr && text[i] != '\0' && i < 256; ++i) {
        hash = (hash ^ static_cast<uint8_t>(text[i])) * 16777619u;
    }
    return hash;
}

// What a callback's line says, put into the frame's hash as values; true while the trace is
// quiet and the line is not to be written. The line written after it stays out of the hash.
bool Quietly(TextOut& out, std::initializer_list<uint32_t> values) {
    // The hash depends on the order of the values, so reordering a caller's list changes the
    // hashes of its frames.
    for (uint32_t value : values) out.Mix(value);
    return out.Quiet();
}

}  // namespace

// HostScript has no initial values of its own, so a field added there needs a value here too.
void DefaultHostScript(HostScript& script) {
    script.hasRenderer = true;
    script.hasCamera = true;
    script.refuseTexture = -1;
    script.textureBase = 100;
    script.meteoId = 7;
    script.modelId = 42;
    script.rayResult = 2.0f;
    script.drawResult = 0;
    script.readsStates = true;
    script.x87ControlWord = 0;
    script.mxcsr = platform::kModuleMxcsr;
    // Read from the calling thread, so call this while the thread still holds the program's own
    // control word.
    script.programX87 = X87ControlWord();
}

void CheckMxcsr(TextOut& out, uint32_t expected, const char* where) {
    // Read before any text is written, so that the value reported is the one the thread had on
    // entry.
    const uint32_t seen = platform::ReadMxcsr();
    if (seen != expected) {
        out.Text("  mxcsr ").Hex(seen).Text(" ").Text(where).Text(", the host's is ").Hex(expected).EndLine();
    }
}

void CheckX87(TextOut& out, uint16_t expected, const char* where) {
    const uint16_t seen = X87ControlWord();
    if (seen != expected) {
        out.Text("  x87 control word ").Hex(seen).Text(" ").Text(where).Text(", the host's is ").Hex(expected);
        out.EndLine();
    }
}

HostCallback::HostCallback(const HostScript& script, TextOut& out, LentRecords& lent, const char* name)
    : x87_(script.programX87), lent_(lent) {
    // The name's address stands for the callback in the hash, which tells apart two callbacks that
    // mix the same arguments. The names passed here are literals, so the address stays the same
    // within a run.
    out.Mix(Bits(name));
    // Checked on entry, while the records are still as the module left them; the destructor calls
    // Refresh when the callback ends.
    lent.Check(out, "before ", name);
    // By now the member code_ has put the program's MXCSR in place, so the module's value has to
    // come from given() and not from the register.
    if (code_.given() != script.mxcsr) {
        out.Text("  mxcsr ").Hex(code_.given()).Text(" in ").Text(name).Text(", the host's is ").Hex(script.mxcsr);
        out.EndLine();
    }
}

void UncalledOperation(TextOut& out, const char* object, int position) {
    out.Text("  ").Text(object).Text(" operation ").Int(position).Text(" called, which a lens flare never calls");
    out.EndLine();
}

void TraceRenderer::Uncalled(int position) {
    const HostCallback callback(script_, out_, lent_, "a renderer operation");
    if (Quietly(out_, {static_cast<uint32_t>(position)})) return;
    // Starts only after the values are mixed. Without this scope a written frame would also hash
    // the characters of its line, and its hash would differ from that of the same frame taken
    // quietly.
    const TextOut::Unhashed line(out_);
    UncalledOperation(out_, "renderer", position);
}

void TraceHost::Uncalled(int position) {
    const HostCallback callback(script_, out_, lent_, "a host operation");
    if (Quietly(out_, {static_cast<uint32_t>(position)})) return;
    const TextOut::Unhashed line(out_);
    UncalledOperation(out_, "host", position);
}

int32_t TraceRenderer::LoadTexture(const char* fileName) {
    const HostCallback callback(script_, out_, lent_, "renderer.LoadTexture");
    const int32_t index = FlareTextureIndex(fileName);
    // With the default textureBase of 100, index 2 gives handle 102; with refuseTexture set to 2
    // the same call gives -1.
    const int32_t handle = index == script_.refuseTexture ? -1 : script_.textureBase + index;
    if (Quietly(out_, {TextBits(fileName), static_cast<uint32_t>(handle)})) return handle;
    const TextOut::Unhashed line(out_);
    out_.Text("  renderer.LoadTexture(");
    Quoted(out_, fileName);
    out_.Text(") -> ").Int(handle).EndLine();
    return handle;
}

int32_t TraceRenderer::DrawTriangle(const ScreenVertex* vertices, int32_t texture) {
    const HostCallback callback(script_, out_, lent_, "renderer.DrawTriangle");
    // Mixes directly instead of returning through Quietly, because the triangle must still reach
    // the real renderer when nothing is written. The 24 vertex values follow the texture, eight
    // for each corner.
    out_.Mix(static_cast<uint32_t>(texture));
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex& v = vertices[i];
        for (uint32_t value :
             {Bits(v.x), Bits(v.y), Bits(v.z), Bits(v.rhw), v.diffuse, v.specular, Bits(v.u), Bits(v.v)})
            out_.Mix(value);
    }
    if (!out_.Quiet()) {
        const TextOut::Unhashed line(out_);
        out_.Text("  renderer.DrawTriangle(texture ").Int(texture).Text(") -> ").Int(script_.drawResult).EndLine();
        for (int i = 0; i < 3; ++i) {
            const ScreenVertex& v = vertices[i];
            out_.Text("    x ").Float(v.x).Text(" y ").Float(v.y).Text(" z ").Float(v.z).Text(" rhw ").Float(v.rhw);
            out_.Text(" diffuse ").Hex(v.diffuse).Text(" specular ").Hex(v.specular);
            out_.Text(" u ").Float(v.u).Text(" v ").Float(v.v).EndLine();
        }
    }
    // Runs while `callback` is alive, so the real renderer works under the program's control
    // words. Its own result is dropped: the module sees the scripted one, with or without a
    // renderer behind.
    if (passOn_ != nullptr) {
        passOn_->DrawTriangle(vertices, texture);
    }
    return script_.drawResult;
}

int32_t TraceRenderer::SetRenderState(int32_t state, uint32_t value) {
    const HostCallback callback(script_, out_, lent_, "renderer.SetRenderState");
    if (!Quietly(out_, {static_cast<uint32_t>(state), value})) {
        const TextOut::Unhashed line(out_);
        out_.Text("  renderer.SetRenderState(").Int(state).Text(", ").Unsigned(value).Text(") -> 0").EndLine();
    }
    // The mask keeps the index inside the 256 slots, so state 256 shares slot 0 and state -1
    // shares slot 255. The real renderer gets the number unmasked. The store happens in quiet
    // frames too, since GetRenderState reads it back.
    states[static_cast<uint32_t>(state) & 255u] = value;
    if (passOn_ != nullptr) {
        passOn_->SetRenderState(state, value);
    }
    return 0;
}

int32_t TraceRenderer::GetRenderState(int32_t state, uint32_t* value) {
    const HostCallback callback(script_, out_, lent_, "renderer.GetRenderState");
    if (!script_.readsStates) {
        // The 0 here and the 1 in the successful case keep a failed read apart from a read that
        // gave 0. The caller's variable stays untouched on this path.
        if (Quietly(out_, {static_cast<uint32_t>(state), 0u})) return -1;
        const TextOut::Unhashed line(out_);
        out_.Text("  renderer.GetRenderState(").Int(state).Text(") -> -1, nothing written").EndLine();
        return -1;
    }
    *value = states[static_cast<uint32_t>(state) & 255u];
    if (Quietly(out_, {static_cast<uint32_t>(state), 1u, *value})) return 0;
    const TextOut::Unhashed line(out_);
    out_.Text("  renderer.GetRenderState(").Int(state).Text(") -> 0, value ").Unsigned(*value).EndLine();
    return 0;
}

float TraceRenderer::RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                             float* scratchPoint, int32_t zero, const int32_t* ids) {
    const HostCallback callback(script_, out_, lent_, "renderer.RayTest");
    // Addresses differ from run to run, so pointers go in as comparisons: whether `from` is the
    // camera's own position array or another one, whether the three scratch pointers are one, and
    // whether a scratch point was given. The coordinates go in as exact bits.
    if (Quietly(out_, {Bits(from[0]), Bits(from[1]), Bits(from[2]), from == camera_.position, Bits(to[0]), Bits(to[1]),
                       Bits(to[2]), scratchA == scratchB && scratchB == scratchC, scratchPoint != nullptr,
                       static_cast<uint32_t>(zero), static_cast<uint32_t>(ids[0]), static_cast<uint32_t>(ids[1])}))
        return script_.rayResult;
    const TextOut::Unhashed line(out_);
    out_.Text("  renderer.RayTest(from ");
    Point(out_, from);
    out_.Text(from == camera_.position ? " camera position" : " copy");
    out_.Text(", to ");
    Point(out_, to);
    out_.Text(scratchA == scratchB && scratchB == scratchC ? ", one scratch float x3" : ", three scratch floats");
    out_.Text(scratchPoint != nullptr ? ", scratch point, " : ", no scratch point, ").Int(zero);
    out_.Text(", ids {").Int(ids[0]).Text(", ").Int(ids[1]).Text("}) -> ").Float(script_.rayResult).EndLine();
    return script_.rayResult;
}

int32_t TraceHost::LookupId(const char* name, const char* kind) {
    const HostCallback callback(script_, out_, lent_, "host.LookupId");
    // Compares the two addresses, not the characters: equal texts stored in two places count as
    // two.
    if (Quietly(out_, {TextBits(name), TextBits(kind), name == kind})) return script_.modelId;
    const TextOut::Unhashed line(out_);
    out_.Text("  host.LookupId(");
    Quoted(out_, name);
    out_.Text(", ");
    Quoted(out_, kind);
    out_.Text(name == kind ? ", one text" : ", two texts").Text(") -> ").Int(script_.modelId).EndLine();
    return script_.modelId;
}

int32_t TraceHost::FindEntity(const char* name, int32_t zero) {
    const HostCallback callback(script_, out_, lent_, "host.FindEntity");
    if (Quietly(out_, {TextBits(name), static_cast<uint32_t>(zero)})) return script_.meteoId;
    const TextOut::Unhashed line(out_);
    out_.Text("  host.FindEntity(");
    Quoted(out_, name);
    out_.Text(", ").Int(zero).Text(") -> ").Int(script_.meteoId).EndLine();
    return script_.meteoId;
}

int32_t TraceHost::SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag) {
    const HostCallback callback(script_, out_, lent_, "host.SendEntityMessage");
    // The distance from the entity's start names the field without a run-dependent address.
    // `entity` has to be set to the current entity before this call; while it is null, the result
    // is the flag's own address.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(flag) - reinterpret_cast<uintptr_t>(entity);
    // The flag is read here even when quiet, so it must point at a readable value.
    if (Quietly(out_, {static_cast<uint32_t>(code), static_cast<uint32_t>(target), static_cast<uint32_t>(zero),
                       TextBits(format), static_cast<uint32_t>(offset), static_cast<uint32_t>(*flag)}))
        return 0;
    const TextOut::Unhashed line(out_);
    out_.Text("  host.SendEntityMessage(").Int(code).Text(", ").Int(target).Text(", ").Int(zero).Text(", ");
    Quoted(out_, format);
    out_.Text(", entity+").Unsigned(static_cast<uint32_t>(offset)).Text(" holding ").Int(*flag).Text(") -> 0");
    out_.EndLine();
    return 0;
}

void* TraceHost::GetSubsystem(int32_t which) {
    const HostCallback callback(script_, out_, lent_, "host.GetSubsystem");
    // The handle is a constant, so the trace shows the same number in every run.
    if (Quietly(out_, {static_cast<uint32_t>(which)})) return reinterpret_cast<void*>(kSubsystemHandle);
    const TextOut::Unhashed line(out_);
    out_.Text("  host.GetSubsystem(").Int(which).Text(") -> ").Hex(kSubsystemHandle).EndLine();
    return reinterpret_cast<void*>(kSubsystemHandle);
}

Renderer* TraceHost::GetRenderer(void* subsystem) {
    const HostCallback callback(script_, out_, lent_, "host.GetRenderer");
    // The handle that came in is recorded but does not affect the answer; only hasRenderer decides
    // between the renderer and null.
    if (Quietly(out_, {Bits(subsystem)})) return script_.hasRenderer ? renderer_ : nullptr;
    const TextOut::Unhashed line(out_);
    out_.Text("  host.GetRenderer(").Hex(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(subsystem))).Text(") -> ");
    out_.Text(script_.hasRenderer ? "renderer" : "null").EndLine();
    return script_.hasRenderer ? renderer_ : nullptr;
}

Camera* TraceHost::GetCamera(int32_t which) {
    const HostCallback callback(script_, out_, lent_, "host.GetCamera");
    if (Quietly(out_, {static_cast<uint32_t>(which)})) return script_.hasCamera ? camera_ : nullptr;
    const TextOut::Unhashed line(out_);
    out_.Text("  host.GetCamera(").Int(which).Text(") -> ").Text(script_.hasCamera ? "camera" : "null").EndLine();
    return script_.hasCamera ? camera_ : nullptr;
}
