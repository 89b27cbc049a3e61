// One kind of frame, many times: through the module, or through a floor program that makes
// exactly the module's host and renderer calls with arguments worked out beforehand, each
// DrawTriangle handed a freshly filled three-vertex array. The measured loop is RunFrames;
// callgrind counts its instructions (tools/bench/run-bench.sh).
//
// usage: frame_cost module|floor drawn|hidden|disabled FRAMES

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_scene.h"
#include "floor_entity.h"

namespace {

// The loop the host runs; the only code callgrind counts.
__attribute__((noinline)) void RunFrames(Entity* entity, int frames) {
    for (int i = 0; i < frames; ++i) {
        entity->Render(0, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    FrameKind kind;
    if (argc != 4 || !ParseFrameKind(argv[2], kind)) {
        std::fprintf(stderr, "usage: frame_cost module|floor drawn|hidden|disabled FRAMES\n");
        return 2;
    }
    const bool floor = std::strcmp(argv[1], "floor") == 0;
    const int frames = std::atoi(argv[3]);
    BenchScene s;
    Prepare(s, kind);
    const RecordedFrame recorded = RecordFrame(s);
    FloorEntity floorEntity(s.host, s.renderer, recorded, kind != FrameKind::Disabled);

    Entity* measured = floor ? static_cast<Entity*>(&floorEntity) : s.entity;
    const uint64_t before = HeapAllocations();
    RunFrames(measured, frames);
    const uint64_t after = HeapAllocations();
    std::printf("%s %s: %d frames, %llu heap allocations\n", argv[1], argv[2], frames,
                static_cast<unsigned long long>(after - before));
    return 0;
}
