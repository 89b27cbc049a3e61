#include "flare/flare_resources.h"
#include "flare/lens_flare.h"
#include "host/message.h"
#include "platform/platform.h"
#include "platform/web/web_interface.h"

// The floor of the web build's frame: the calls into the page one frame of a flare makes,
// recorded from a copy of the flare, made again from values worked out beforehand, each
// triangle copied from the recording into a three-vertex array first. The calls go through the
// flare's own host and renderer, so that they cross into JavaScript as the module's do.
namespace {

// Two triangles a square, each element's square drawn once.
constexpr int kMostTriangles = 2 * kFlareElementCount;

struct RecordedFrame {
    Host* host = nullptr;
    Renderer* renderer = nullptr;
    bool enabled = false;
    bool rayTested = false;
    bool tooManyCalls = false;
    float rayFrom[3] = {};
    float rayTo[3] = {};
    int32_t ids[2] = {};
    int32_t meteoId = 0;
    int32_t states[kFlareStateCount] = {};
    uint32_t values[kFlareStateCount] = {};
    int triangles = 0;
    ScreenVertex vertices[3 * kMostTriangles] = {};
    int32_t textures[kMostTriangles] = {};
};

RecordedFrame recorded;
int32_t sunVisibleFlag = 1;

// Passes every call on to the flare's renderer and keeps what the floor makes again.
class RecordingRenderer final : public Renderer {
public:
    explicit RecordingRenderer(Renderer& page) : page_(page) {}

    int32_t LoadTexture(const char* fileName) override { return page_.LoadTexture(fileName); }
    int32_t DrawTriangle(const ScreenVertex* v, int32_t texture) override {
        if (recorded.triangles == kMostTriangles) {
            recorded.tooManyCalls = true;
        } else {
            platform::CopyBytes(&recorded.vertices[3 * recorded.triangles], v, 3 * sizeof(ScreenVertex));
            recorded.textures[recorded.triangles++] = texture;
        }
        return page_.DrawTriangle(v, texture);
    }
    int32_t SetRenderState(int32_t state, uint32_t value) override {
        if (sets_ < kFlareStateCount) {
            recorded.states[sets_] = state;
            recorded.values[sets_] = value;
        }
        ++sets_;
        return page_.SetRenderState(state, value);
    }
    int32_t GetRenderState(int32_t state, uint32_t* value) override { return page_.GetRenderState(state, value); }
    float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                  float* scratchPoint, int32_t zero, const int32_t* ids) override {
        recorded.rayTested = true;
        platform::CopyBytes(recorded.rayFrom, from, sizeof recorded.rayFrom);
        platform::CopyBytes(recorded.rayTo, to, sizeof recorded.rayTo);
        recorded.ids[0] = ids[0];
        recorded.ids[1] = ids[1];
        return page_.RayTest(from, to, scratchA, scratchB, scratchC, scratchPoint, zero, ids);
    }

private:
    Renderer& page_;
    int sets_ = 0;
};

}  // namespace

extern "C" {

// Records the next frame of the flare at `entity`, which keeps its own state. Zero when the
// flare has no renderer or the frame makes more calls than the floor holds.
PLATFORM_WEB_EXPORT("RecordFloor") int32_t WebRecordFloor(uint32_t entity) {
    const LensFlare& flare = *reinterpret_cast<const LensFlare*>(static_cast<uintptr_t>(entity));
    recorded = RecordedFrame{};
    if (flare.renderer == nullptr || flare.host == nullptr) {
        return 0;
    }
    LensFlare copy = flare;
    RecordingRenderer recorder(*flare.renderer);
    copy.renderer = &recorder;
    recorded.enabled = copy.Render(0, 0) != 0;
    recorded.host = flare.host;
    recorded.renderer = flare.renderer;
    recorded.meteoId = copy.meteoId;
    return recorded.tooManyCalls ? 0 : 1;
}

// The recorded frame's calls, as the module's frame makes them.
PLATFORM_WEB_EXPORT("RenderFloor") int32_t WebRenderFloor() {
    static const char kModel[] = "model";
    const RecordedFrame& r = recorded;
    if (!r.enabled) {
        return 0;
    }
    r.host->LookupId(kModel, kModel);
    if (r.rayTested) {
        float scratch;
        float point[3];
        r.renderer->RayTest(r.rayFrom, r.rayTo, &scratch, &scratch, &scratch, point, 0, r.ids);
    }
    r.host->SendEntityMessage(MSG_SUN_VISIBLE, r.meteoId, 0, "l", &sunVisibleFlag);
    if (r.triangles == 0) {
        return 1;
    }
    uint32_t saved[kFlareStateCount];
    for (int s = 0; s < kFlareStateCount; ++s) r.renderer->GetRenderState(r.states[s], &saved[s]);
    for (int s = 0; s < kFlareStateCount; ++s) r.renderer->SetRenderState(r.states[s], r.values[s]);
    for (int t = 0; t < r.triangles; ++t) {
        // Vertex by vertex: a copy of the whole array is a call to the byte loop of memcpy here.
        ScreenVertex triangle[3];
        for (int k = 0; k < 3; ++k) triangle[k] = r.vertices[3 * t + k];
        r.renderer->DrawTriangle(triangle, r.textures[t]);
    }
    for (int s = 0; s < kFlareStateCount; ++s) r.renderer->SetRenderState(r.states[s], saved[s]);
    return 1;
}
}
