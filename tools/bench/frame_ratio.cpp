// The wall time of the module's frame against the floor program's, measured in one process:
// rounds of a batch of module frames and a batch of floor frames, the order turned every
// round so that neither always runs on a warmer machine, and the median of the rounds'
// ratios. Printed, not held to a bar: wall time moves with the machine.
//
// usage: frame_ratio [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/bench/bench_scene.h"
#include "tools/bench/floor_entity.h"

namespace {

constexpr int kFramesPerBatch = 20000;
constexpr int kDefaultRounds = 31;
constexpr int kMostRounds = 1001;

__attribute__((noinline)) double NanosecondsPerFrame(Entity* entity) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerBatch; ++i) {
        entity->Render(0, 0);
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kFramesPerBatch;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void MeasureKind(const char* name, FrameKind kind, int rounds) {
    BenchScene scene;
    Prepare(scene, kind);
    const RecordedFrame recorded = RecordFrame(scene);
    FloorEntity floor(scene.host, scene.renderer, recorded, kind != FrameKind::Disabled);
    std::vector<double> module, floorTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        double moduleTime, floorTime;
        if (round % 2 == 0) {
            moduleTime = NanosecondsPerFrame(scene.entity);
            floorTime = NanosecondsPerFrame(&floor);
        } else {
            floorTime = NanosecondsPerFrame(&floor);
            moduleTime = NanosecondsPerFrame(scene.entity);
        }
        module.push_back(moduleTime);
        floorTimes.push_back(floorTime);
        ratios.push_back(moduleTime / floorTime);
    }
    std::printf("%-9s %10.1f ns %10.1f ns %7.2f\n", name, Median(module), Median(floorTimes), Median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    long rounds = kDefaultRounds;
    char* end = nullptr;
    if (argc == 2) rounds = std::strtol(argv[1], &end, 10);
    if (argc > 2 || (argc == 2 && (end == argv[1] || *end != '\0' || rounds < 1 || rounds > kMostRounds))) {
        std::fprintf(stderr, "usage: frame_ratio [ROUNDS], ROUNDS from 1 to %d\n", kMostRounds);
        return 2;
    }
    std::printf("wall time, median of %ld rounds of %d frames each, module and floor in turn:\n", rounds,
                kFramesPerBatch);
    std::printf("%-9s %13s %13s %7s\n", "frame", "module", "floor", "ratio");
    MeasureKind("drawn", FrameKind::Drawn, static_cast<int>(rounds));
    MeasureKind("hidden", FrameKind::Hidden, static_cast<int>(rounds));
    return 0;
}
