#pragma once

#include <cstdint>
#include <vector>

#include "flare/flare_resources.h"
#include "tools/bench/bench_scene.h"

// The calls of one frame as the module made them.
struct RecordedFrame {
    bool rayTested = false;
    bool drawn = false;
    float rayFrom[3] = {};
    float rayTo[3] = {};
    int32_t ids[2] = {};
    int32_t meteoId = 0;
    int32_t states[kFlareStateCount] = {};
    uint32_t values[kFlareStateCount] = {};
    std::vector<ScreenVertex> vertices;
    std::vector<int32_t> textures;
};

// The calls of one frame of the scene's flare, recorded from a copy of it, so that the flare
// itself keeps its state.
RecordedFrame RecordFrame(const BenchScene& scene);

// The floor: an entity whose frame makes the module's calls from values worked out beforehand.
class FloorEntity : public Entity {
public:
    FloorEntity(Host& host, Renderer& renderer, const RecordedFrame& frame, bool enabled)
        : host_(host), renderer_(renderer), frame_(frame), enabled_(enabled) {}

    int32_t Render(int32_t, int32_t) override;

private:
    Host& host_;
    Renderer& renderer_;
    const RecordedFrame& frame_;
    bool enabled_;
    int32_t flag_ = 1;
};
