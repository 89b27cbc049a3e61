// One kind of frame, many times: through the module, or through a floor program that makes
// exactly the module's host and renderer calls with arguments worked out beforehand, each
// DrawTriangle handed a freshly filled three-vertex array. The measured loop is RunFrames;
// callgrind counts its instructions (tools/bench/run-bench.sh).
//
// usage: frame_cost module|floor drawn|hidden|disabled FRAMES

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "host/message.h"
#include "tools/host_doubles/light_message.h"

namespace {

// The calls of one frame as the module made them.
struct RecordedFrame {
    bool rayTested = false;
    bool drawn = false;
    float rayFrom[3] = {};
    float rayTo[3] = {};
    int32_t ids[2] = {};
    int32_t meteoId = 0;
    int32_t states[5] = {};
    uint32_t values[5] = {};
    uint32_t saved[5] = {};
    std::vector<ScreenVertex> vertices;
    std::vector<int32_t> textures;
};

class RecordingRenderer : public BenchRenderer {
public:
    explicit RecordingRenderer(RecordedFrame& frame) : frame_(frame) {}
    int32_t DrawTriangle(const ScreenVertex* v, int32_t texture) override {
        frame_.drawn = true;
        frame_.vertices.insert(frame_.vertices.end(), v, v + 3);
        frame_.textures.push_back(texture);
        return 0;
    }
    int32_t SetRenderState(int32_t state, uint32_t value) override {
        if (sets_ < 5) {
            frame_.states[sets_] = state;
            frame_.values[sets_] = value;
        }
        ++sets_;
        return 0;
    }
    float RayTest(const float* from, const float* to, float*, float*, float*, float*, int32_t,
                  const int32_t* ids) override {
        frame_.rayTested = true;
        std::memcpy(frame_.rayFrom, from, sizeof frame_.rayFrom);
        std::memcpy(frame_.rayTo, to, sizeof frame_.rayTo);
        frame_.ids[0] = ids[0];
        frame_.ids[1] = ids[1];
        return rayResult;
    }

private:
    RecordedFrame& frame_;
    int sets_ = 0;
};

struct Setup {
    Camera camera = {};
    BenchRenderer renderer;
    NoopHost host{&renderer, &camera};
    Entity* entity = nullptr;
};

// Attaches a flare to the no-op host and brings it to the state the kind of frame needs.
void Prepare(Setup& s, FrameKind kind) {
    s.camera.viewportRight = 1024;
    s.camera.viewportBottom = 768;
    s.camera.projectionScale = 1.0f;
    s.entity = CreateEntity(nullptr);
    s.entity->Init(&s.host);
    LightMessage light(388.0f, 284.0f, 512.0f);  // on screen at (900, 100)
    s.entity->OnMessage(light.get());
    s.entity->SetTimeStep(400);
    s.renderer.rayResult = kind == FrameKind::Hidden ? 0.5f : 2.0f;
    s.entity->Render(0, 0);
    s.entity->Render(0, 0);
    if (kind == FrameKind::Disabled) {
        Message off = {0, MSG_ENABLE, 0, 0, 0};
        s.entity->OnMessage(&off);
    }
}

// The loop the host runs; the only code callgrind counts.
__attribute__((noinline)) void RunFrames(Entity* entity, int frames) {
    for (int i = 0; i < frames; ++i) {
        entity->Render(0, 0);
    }
}

// The floor: an entity whose frame makes the module's calls from values worked out beforehand.
class FloorEntity : public Entity {
public:
    FloorEntity(Host& host, Renderer& renderer, const RecordedFrame& frame, bool enabled)
        : host_(host), renderer_(renderer), frame_(frame), enabled_(enabled) {}

    int32_t Render(int32_t, int32_t) override {
        static const char kModel[] = "model";
        if (!enabled_) {
            return 0;
        }
        const RecordedFrame& r = frame_;
        host_.LookupId(kModel, kModel);
        if (r.rayTested) {
            float scratch;
            float point[3];
            renderer_.RayTest(r.rayFrom, r.rayTo, &scratch, &scratch, &scratch, point, 0, r.ids);
        }
        host_.SendEntityMessage(MSG_SUN_VISIBLE, r.meteoId, 0, "l", &flag_);
        if (!r.drawn) {
            return 1;
        }
        uint32_t saved[5];
        for (int s = 0; s < 5; ++s) renderer_.GetRenderState(r.states[s], &saved[s]);
        for (int s = 0; s < 5; ++s) renderer_.SetRenderState(r.states[s], r.values[s]);
        const int triangles = static_cast<int>(r.textures.size());
        for (int t = 0; t < triangles; ++t) {
            ScreenVertex triangle[3];
            std::memcpy(triangle, &r.vertices[static_cast<size_t>(t) * 3], sizeof triangle);
            renderer_.DrawTriangle(triangle, r.textures[t]);
        }
        for (int s = 0; s < 5; ++s) renderer_.SetRenderState(r.states[s], saved[s]);
        return 1;
    }

private:
    Host& host_;
    Renderer& renderer_;
    const RecordedFrame& frame_;
    bool enabled_;
    int32_t flag_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
    FrameKind kind;
    if (argc != 4 || !ParseFrameKind(argv[2], kind)) {
        std::fprintf(stderr, "usage: frame_cost module|floor drawn|hidden|disabled FRAMES\n");
        return 2;
    }
    const bool floor = std::strcmp(argv[1], "floor") == 0;
    const int frames = std::atoi(argv[3]);
    Setup s;
    Prepare(s, kind);

    // The module's calls of one frame, recorded from a copy so the measured entity keeps its state.
    RecordedFrame recorded;
    LensFlare copy = *static_cast<LensFlare*>(s.entity);
    RecordingRenderer recorder(recorded);
    recorder.rayResult = s.renderer.rayResult;
    copy.renderer = &recorder;
    copy.Render(0, 0);
    recorded.meteoId = copy.meteoId;
    FloorEntity floorEntity(s.host, s.renderer, recorded, kind != FrameKind::Disabled);

    Entity* measured = floor ? static_cast<Entity*>(&floorEntity) : s.entity;
    const uint64_t before = HeapAllocations();
    RunFrames(measured, frames);
    const uint64_t after = HeapAllocations();
    std::printf("%s %s: %d frames, %llu heap allocations\n", argv[1], argv[2], frames,
                static_cast<unsigned long long>(after - before));
    delete s.entity;
    return 0;
}
