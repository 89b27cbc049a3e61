#pragma once

#include <optional>
#include <string>

#include "flare/flare_element.h"
#include "host/camera.h"
#include "tools/lib/elements/element_table.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/scene_player/lent_records.h"
#include "tools/lib/scene_player/text_out.h"
#include "tools/lib/scene_player/trace_host.h"

// Plays a scene against the module: each line is one step, written into the trace followed by
// the calls the module made into the host and renderer and the result it answered.
class Simulator {
public:
    // The entities a scene may keep alive at once, `entity 0` to `entity 63`: more than a
    // level holds suns.
    static constexpr int32_t kMostEntities = 64;
    // `passOn`, when given, is a real renderer that also gets the module's drawing; `calls` is
    // the side played, the loaded module unless told.
    explicit Simulator(TextOut& out, Renderer* passOn = nullptr, const EntityCalls& calls = entity_calls::Loaded());
    // The MXCSR the host thread holds during calls into the entity until a scene says otherwise.
    void SetHostMxcsr(uint32_t value) { script_.mxcsr = value; }
    // A table written into the entity's copy of the elements after every `init`.
    void SetElements(const ElementTable& table);
    void SetElementRows(const FlareElement (&rows)[kFlareElementCount]);
    // Plays each frame through `render` instead of the entity's own Render.
    using RenderOperation = int32_t (*)(void* entity);
    void SetRender(RenderOperation render) { render_ = render; }
    // Idle frames: `progress` is called after 1024, 2048, ... of them and then after every
    // kIdleStretch, so that a watcher sees the scene go on; and they may cost at most
    // `nanoseconds` each, measured then over a second or more, or the idle step stops there,
    // saying so in the trace. 0: any cost.
    static constexpr int32_t kIdleStretch = 1 << 18;
    void SetIdleProgress(void (*progress)()) { idleProgress_ = progress; }
    void SetIdleFrameBudget(double nanoseconds) { idleBudget_ = nanoseconds; }
    // Writes "FILE:LINE: why" of a scene that stops into the trace, after `mark`, instead of to
    // standard error: for a player whose standard error is the module's to answer for.
    void SetStopsInTrace(const char* mark) { stopMark_ = mark; }
    // False, after writing "FILE:LINE: what is wrong" to standard error, when a line cannot be
    // played or the scene has no steps.
    bool Run(const char* sceneText, const char* fileName = "scene");

private:
    // Each step's fault, empty when it played.
    std::string Step(char** words, int count);
    class Arguments;
    void HostStep(Arguments& a);
    void CameraStep(Arguments& a);
    void EntityStep(const char* step, Arguments& a);
    void LightAndResult(const float xyz[3]);
    int32_t RenderFrame(void* entity);
    template <typename Operation>
    auto AsHost(Operation operation);
    void Result(int32_t value);
    // `frames` frames, each held to the first, which alone is written whole: then one line
    // for the rest, or the number of the first unlike it and the whole frame after it.
    void Idle(void* entity, int32_t frames);

    const EntityCalls& calls_;
    TextOut& out_;
    HostScript script_;
    LentRecords lent_;
    Camera camera_;
    TraceRenderer renderer_;
    TraceHost host_;
    // The entities alive at once, and the one the steps work on.
    void* entities_[kMostEntities] = {};
    int32_t current_ = 0;
    bool writesElements_ = false;
    FlareElement elements_[kFlareElementCount] = {};
    RenderOperation render_ = nullptr;
    const char* stopMark_ = nullptr;
    void (*idleProgress_)() = nullptr;
    double idleBudget_ = 0.0;
};
