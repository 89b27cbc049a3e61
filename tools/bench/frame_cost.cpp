// One kind of frame, many times: through the module, or through a floor program that makes
// exactly the module's host and renderer calls with arguments worked out beforehand, each
// DrawTriangle handed a freshly filled three-vertex array. The measured loop is RunFrames;
// callgrind counts its instructions (tools/bench/run-bench.sh).
//
// usage: frame_cost module|floor drawn|hidden|disabled FRAMES

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/bench/bench_scene.h"
#include "tools/bench/floor_entity.h"

namespace {

// The loop the host runs; the only code callgrind counts.
__attribute__((noinline)) void RunFrames(Entity* entity, int frames) {
    for (int i = 0; i < frames; ++i) {
        entity->Render(0, 0);
    }
}

// FRAMES as a count from 1 to 10^7; false for anything else.
bool ParseFrames(const char* text, int& frames) {
    constexpr long kMostFrames = 10000000;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > kMostFrames) {
        return false;
    }
    frames = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: frame_cost module|floor drawn|hidden|disabled FRAMES\n");
        return 2;
    }
    const bool floor = std::strcmp(argv[1], "floor") == 0;
    FrameKind kind;
    int frames = 0;
    if (!floor && std::strcmp(argv[1], "module") != 0) {
        std::fprintf(stderr, "frame_cost: '%s' is neither module nor floor\n", argv[1]);
        return 2;
    }
    if (!ParseFrameKind(argv[2], kind)) {
        std::fprintf(stderr, "frame_cost: '%s' is no kind of frame: drawn, hidden or disabled\n", argv[2]);
        return 2;
    }
    if (!ParseFrames(argv[3], frames)) {
        std::fprintf(stderr, "frame_cost: FRAMES '%s' is not a count from 1 to 10000000\n", argv[3]);
        return 2;
    }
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
