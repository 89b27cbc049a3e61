/*
 * Records the renderer calls of one flare frame and plays them back without the flare's own
 * computation, as a baseline cost. RecordFrame renders a copy of the scene's flare through a
 * RecordingRenderer, which fills a RecordedFrame with the ray, states, vertices and textures.
 * FloorEntity::Render then repeats those calls on the host and renderer it was given. It holds the
 * frame by reference, so the recording must outlive it.
 */
#include "tools/bench/floor_entity.h"

#include <cstring>

#include "flare/lens_flare.h"
#include "host/message.h"

namespace {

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
        // The first kFlareStateCount sets are kept as the drawing states; later ones, such as
        // those restoring the old values, are only counted.
        if (sets_ < kFlareStateCount) {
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

}  // namespace

RecordedFrame RecordFrame(const BenchScene& scene) {
    RecordedFrame recorded;
    LensFlare copy = *static_cast<const LensFlare*>(scene.entity);
    RecordingRenderer recorder(recorded);
    // The copy needs the scene's ray answer: with the default 2.0 instead of 0.5, a hidden frame
    // would be recorded under the wrong visibility.
    recorder.rayResult = scene.renderer.rayResult;
    copy.renderer = &recorder;
    copy.Render(0, 0);
    recorded.meteoId = copy.meteoId;
    return recorded;
}

int32_t FloorEntity::Render(int32_t, int32_t) {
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
    uint32_t saved[kFlareStateCount];
    for (int s = 0; s < kFlareStateCount; ++s) renderer_.GetRenderState(r.states[s], &saved[s]);
    for (int s = 0; s < kFlareStateCount; ++s) renderer_.SetRenderState(r.states[s], r.values[s]);
    const int triangles = static_cast<int>(r.textures.size());
    for (int t = 0; t < triangles; ++t) {
        ScreenVertex triangle[3];
        // Three vertices belong to each texture, so triangle 2 starts at vertex 6.
        std::memcpy(triangle, &r.vertices[static_cast<size_t>(t) * 3], sizeof triangle);
        renderer_.DrawTriangle(triangle, r.textures[t]);
    }
    for (int s = 0; s < kFlareStateCount; ++s) renderer_.SetRenderState(r.states[s], saved[s]);
    return 1;
}
