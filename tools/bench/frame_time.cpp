// Nanoseconds per frame of the module, and of the floor program that makes the same calls,
// against a no-op host and renderer, by Google Benchmark.
#include <benchmark/benchmark.h>

#include "tools/bench/bench_scene.h"
#include "tools/bench/floor_entity.h"

namespace {

void ModuleFrames(benchmark::State& state, FrameKind kind) {
    BenchScene scene;
    Prepare(scene, kind);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.entity->Render(0, 0));
    }
}

void FloorFrames(benchmark::State& state, FrameKind kind) {
    BenchScene scene;
    Prepare(scene, kind);
    const RecordedFrame recorded = RecordFrame(scene);
    FloorEntity floor(scene.host, scene.renderer, recorded, kind != FrameKind::Disabled);
    Entity& entity = floor;
    for (auto _ : state) {
        benchmark::DoNotOptimize(entity.Render(0, 0));
    }
}

void DrawnFrame(benchmark::State& state) { ModuleFrames(state, FrameKind::Drawn); }
void HiddenFrame(benchmark::State& state) { ModuleFrames(state, FrameKind::Hidden); }
void DisabledFrame(benchmark::State& state) { ModuleFrames(state, FrameKind::Disabled); }
void DrawnFloor(benchmark::State& state) { FloorFrames(state, FrameKind::Drawn); }
void HiddenFloor(benchmark::State& state) { FloorFrames(state, FrameKind::Hidden); }

}  // namespace

BENCHMARK(DrawnFrame);
BENCHMARK(DrawnFloor);
BENCHMARK(HiddenFrame);
BENCHMARK(HiddenFloor);
BENCHMARK(DisabledFrame);
BENCHMARK_MAIN();
