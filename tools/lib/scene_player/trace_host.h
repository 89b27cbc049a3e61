#pragma once

#include "tools/lib/host_doubles/watched_host.h"
#include "tools/lib/scene_player/lent_records.h"
#include "tools/lib/scene_player/text_out.h"
#include "tools/lib/thread_state/host_mxcsr.h"
#include "tools/lib/thread_state/x87_control_word.h"

// Render states the simulated renderer keeps: the Direct3D numbers below 256.
constexpr int32_t kRenderStates = 256;

// What the simulated host and renderer answer; scene lines set it.
struct HostScript {
    bool hasRenderer;
    bool hasCamera;
    int32_t refuseTexture;  // -1: every texture loads
    int32_t textureBase;    // lensflareK.tf gets textureBase + K
    int32_t meteoId;
    int32_t modelId;
    float rayResult;
    int32_t drawResult;
    bool readsStates;         // false: GetRenderState fails and writes nothing
    uint16_t x87ControlWord;  // what the host thread holds during Render; 0 leaves it alone
    uint32_t mxcsr;           // what the host thread holds during every call into the entity
    uint16_t programX87;      // the program's own x87 control word, for its code in callbacks
};

// The host's code inside a callback: notes in the trace when the module did not hand the host
// the MXCSR it called the entity with, or wrote a record the host lent it, does its own work
// under the program's MXCSR and x87 control word, and hands back the ones it was given.
class HostCallback {
public:
    HostCallback(const HostScript& script, TextOut& out, LentRecords& lent, const char* name);
    ~HostCallback() { lent_.Refresh(); }
    HostCallback(const HostCallback&) = delete;
    HostCallback& operator=(const HostCallback&) = delete;

private:
    HostCodeX87 x87_;
    HostCodeMxcsr code_;
    LentRecords& lent_;
};

// The trace's line for a call of an operation the module never calls.
void UncalledOperation(TextOut& out, const char* object, int position);

// Writes a trace line when the thread's MXCSR is not `expected`, naming where.
void CheckMxcsr(TextOut& out, uint32_t expected, const char* where);
// The same for the x87 control word.
void CheckX87(TextOut& out, uint16_t expected, const char* where);

void DefaultHostScript(HostScript& script);

// A renderer that answers from the script and writes each call into the trace. A real
// renderer behind it, when given, also gets every triangle and every state set.
class TraceRenderer : public WatchedRenderer {
public:
    TraceRenderer(const HostScript& script, const Camera& camera, TextOut& out, LentRecords& lent, Renderer* passOn)
        : script_(script), camera_(camera), out_(out), lent_(lent), passOn_(passOn) {}
    int32_t LoadTexture(const char* fileName) override;
    int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) override;
    int32_t SetRenderState(int32_t state, uint32_t value) override;
    int32_t GetRenderState(int32_t state, uint32_t* value) override;
    float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                  float* scratchPoint, int32_t zero, const int32_t* ids) override;

    // The renderer's current states, as the scene set them and the module left them.
    uint32_t states[kRenderStates] = {};

protected:
    void Uncalled(int position) override;

private:
    const HostScript& script_;
    const Camera& camera_;
    TextOut& out_;
    LentRecords& lent_;
    Renderer* passOn_;
};

// A host that answers from the script and writes each call into the trace. Addresses that
// differ from run to run are written by what they point at.
class TraceHost : public WatchedHost {
public:
    TraceHost(const HostScript& script, Camera& camera, TraceRenderer& renderer, TextOut& out, LentRecords& lent)
        : WatchedHost(&renderer, &camera), script_(script), out_(out), lent_(lent) {}
    int32_t LookupId(const char* name, const char* kind) override;
    int32_t FindEntity(const char* name, int32_t zero) override;
    int32_t SendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag) override;
    void* GetSubsystem(int32_t which) override;
    Renderer* GetRenderer(void* subsystem) override;
    Camera* GetCamera(int32_t which) override;

    // The entity whose field addresses the trace names; null for none.
    const void* entity = nullptr;

protected:
    void Uncalled(int position) override;

private:
    const HostScript& script_;
    TextOut& out_;
    LentRecords& lent_;
};
