/*
 * Plays one short scene against a scripted host and prints it as a readable trace. The scripted
 * objects record the calls they receive in a shared log; after Init and after Render the log is
 * printed and emptied, so each heading is followed only by the calls made since the last one.
 * Entity operations go through table positions, in the order Init, messages, time step, Render,
 * destroy.
 */
#include "demo.h"

#include "console.h"
#include "entity_slots.h"
#include "host/message.h"
#include "scripted_host.h"

namespace {

// Names only the render states listed here; another number prints as "?", which says nothing about
// whether the call was right.
const char* StateName(uint32_t state) {
    switch (state) {
        case 14: return "ZWRITEENABLE";
        case 19: return "SRCBLEND";
        case 20: return "DESTBLEND";
        case 27: return "ALPHABLENDENABLE";
        case 28: return "FOGENABLE";
        default: return "?";
    }
}

// Whole pixels are enough for a reader; the tests compare exact bits.
int Pixels(float value) { return value >= -2e9f && value <= 2e9f ? static_cast<int>(value) : 0; }

// Each case reads only the fields that belong to its operation. An operation without a case prints
// nothing, so a new one needs its line here to show up in the trace.
void PrintCall(const Call& c) {
    switch (c.op) {
        case Op::GetSubsystem: Print("  host.GetSubsystem(%d)", c.arg[0]); break;
        case Op::GetRenderer: Print("  host.GetRenderer(0x%x)", c.arg[0]); break;
        case Op::GetCamera: Print("  host.GetCamera(%d)", c.arg[0]); break;
        case Op::FindEntity: Print("  host.FindEntity(\"%s\", %d)", c.text[0], c.arg[0]); break;
        case Op::LookupId: Print("  host.LookupId(\"%s\", \"%s\")", c.text[0], c.text[1]); break;
        case Op::SendEntityMessage:
            Print("  host.SendEntityMessage(%d, %d, %d, \"%s\", &sunVisible = %d)", c.arg[0], c.arg[1], c.arg[2],
                  c.text[0], c.sunVisibleValue);
            break;
        case Op::LoadTexture: Print("  renderer.LoadTexture(\"%s\")", c.text[0]); break;
        // wvsprintfA has no floating-point format, so coordinates go through Pixels: 12.9 prints
        // as 12, while a NaN or a value beyond 2e9 either way prints as 0.
        case Op::RayTest:
            Print("  renderer.RayTest(from (%d, %d, %d), to (%d, %d, %d), ids {%d, %d})", Pixels(c.rayFrom[0]),
                  Pixels(c.rayFrom[1]), Pixels(c.rayFrom[2]), Pixels(c.rayTo[0]), Pixels(c.rayTo[1]),
                  Pixels(c.rayTo[2]), c.rayIds[0], c.rayIds[1]);
            break;
        case Op::GetRenderState: Print("  renderer.GetRenderState(%s)", StateName(c.arg[0])); break;
        case Op::SetRenderState: Print("  renderer.SetRenderState(%s, %d)", StateName(c.arg[0]), c.arg[1]); break;
        // The colour shown is the first vertex's alone. The width of 6 is a minimum, so a value
        // with its top byte set prints all eight digits.
        case Op::DrawTriangle:
            Print("  renderer.DrawTriangle(texture %d, colour 0x%06x: (%d, %d) (%d, %d) (%d, %d))", c.arg[0],
                  c.vertices[0].diffuse, Pixels(c.vertices[0].x), Pixels(c.vertices[0].y), Pixels(c.vertices[1].x),
                  Pixels(c.vertices[1].y), Pixels(c.vertices[2].x), Pixels(c.vertices[2].y));
            break;
    }
}

void PrintAndClear(CallLog& log) {
    for (int i = 0; i < log.count; ++i) {
        PrintCall(log.calls[i]);
    }
    log.count = 0;
}

}  // namespace

void RunDemo(const LoadedModule& module, const char* dllPath) {
    static ScriptedHost host;
    static ScriptedRenderer renderer;
    static Camera camera;
    static CallLog log;
    // Ties the four static objects together; this has to come before Init, which is handed the
    // host.
    MakeScriptedHost(host, renderer, camera, log);

    Print("loaded %s; factory found as %s", dllPath, kFactoryName);
    void* entity = module.createEntity(nullptr);
    Print("CreateEntity -> entity at 0x%x", reinterpret_cast<uintptr_t>(entity));
    const int32_t attached = CallSlot<int32_t>(entity, 1, &host);
    Print("Init(host) -> %d, after these calls:", attached);
    PrintAndClear(log);

    // The printed position (50, 20, 100) stands in elements 1 to 3. The message carries only the
    // array's address, so the array must outlive the call.
    const float block[4] = {0.0f, 50.0f, 20.0f, 100.0f};
    Message light = {0, MSG_LIGHT_POSITION, 0, 0, reinterpret_cast<uintptr_t>(block)};
    Print("OnMessage(MSG_LIGHT_POSITION (50, 20, 100)) -> %d", CallSlot<int32_t>(entity, slot::kOnMessage, &light));
    // Here the last field holds the value 1 itself, where the light message holds an address.
    Message enable = {0, MSG_ENABLE, 0, 0, 1};
    Print("OnMessage(MSG_ENABLE 1) -> %d", CallSlot<int32_t>(entity, slot::kOnMessage, &enable));
    Print("SetTimeStep(100 ms) -> %d", CallSlot<int32_t>(entity, slot::kSetTimeStep, 100u));

    // Render comes after the light, the enable message and the time step, so the frame is drawn
    // with all three already delivered.
    const int32_t rendered = CallSlot<int32_t>(entity, slot::kRender, 0, 0);
    Print("Render -> %d, after these calls:", rendered);
    PrintAndClear(log);

    DestroyEntity(entity);
    Print("entity destroyed through position 0");
}
