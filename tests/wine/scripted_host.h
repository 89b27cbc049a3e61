#pragma once

#include <cstdint>

#include "host/camera.h"
#include "host/screen_vertex.h"

// A host and a renderer built by hand as tables of operations at the host's positions, so the
// DLL is checked against the positions themselves and not against a shared declaration. Each
// answers as its script says and logs every call; a call at any other position ends the run.

enum class Op {
    GetSubsystem,
    GetRenderer,
    GetCamera,
    FindEntity,
    LookupId,
    SendEntityMessage,
    LoadTexture,
    DrawTriangle,
    SetRenderState,
    GetRenderState,
    RayTest
};

struct Call {
    Op op;
    uint32_t arg[8];
    char text[2][32];
    ScreenVertex vertices[3];
    float rayFrom[3];
    float rayTo[3];
    int32_t rayIds[2];
    int32_t sunVisibleValue;  // what the address sent with the message held during the call
};

constexpr int kMaxCalls = 256;

struct CallLog {
    Call calls[kMaxCalls];
    int count;
};

struct ScriptedRenderer {
    void* const* table;
    CallLog* log;
    int32_t refuseTexture;  // index of the texture to refuse, -1 for none
    int32_t firstTextureHandle;
    float rayResult;
    uint32_t renderStates[64];
    bool readsStates;    // false: GetRenderState fails and writes nothing
    int32_t drawResult;  // each DrawTriangle answers drawResult, then drawResult + 1, ...
};

struct ScriptedHost {
    void* const* table;
    CallLog* log;
    ScriptedRenderer* renderer;  // what GetRenderer answers; null for none
    Camera* camera;              // what GetCamera answers; null for none
    int32_t meteoId;
    int32_t modelId;
};

// A host with a renderer, a 640 by 480 camera at the origin and a "meteo" entity.
void MakeScriptedHost(ScriptedHost& host, ScriptedRenderer& renderer, Camera& camera, CallLog& log);

// What every check attaches an entity to: the host, its renderer and camera, and the log of
// every call the entity makes into them. Checks keep it in static storage: it is large.
struct ScriptedWorld {
    // As MakeScriptedHost makes them, with an empty log.
    void Reset() { MakeScriptedHost(host, renderer, camera, log); }

    ScriptedHost host;
    ScriptedRenderer renderer;
    Camera camera;
    CallLog log;
};
