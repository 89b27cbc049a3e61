// Nanoseconds per frame of the module against a no-op host and renderer, by Google Benchmark.
#include <benchmark/benchmark.h>

#include "bench_scene.h"
#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "host/message.h"
#include "tools/host_doubles/light_message.h"

namespace {

void Frames(benchmark::State& state, FrameKind kind) {
    Camera camera = {};
    camera.viewportRight = 1024;
    camera.viewportBottom = 768;
    camera.projectionScale = 1.0f;
    BenchRenderer renderer;
    NoopHost host(&renderer, &camera);
    Entity* entity = CreateEntity(nullptr);
    entity->Init(&host);
    LightMessage light(388.0f, 284.0f, 512.0f);
    entity->OnMessage(light.get());
    entity->SetTimeStep(400);
    renderer.rayResult = kind == FrameKind::Hidden ? 0.5f : 2.0f;
    entity->Render(0, 0);
    entity->Render(0, 0);
    Message enable = {0, MSG_ENABLE, 0, 0, kind == FrameKind::Disabled ? 0u : 1u};
    entity->OnMessage(&enable);
    for (auto _ : state) {
        benchmark::DoNotOptimize(entity->Render(0, 0));
    }
    delete entity;
}

void DrawnFrame(benchmark::State& state) { Frames(state, FrameKind::Drawn); }
void HiddenFrame(benchmark::State& state) { Frames(state, FrameKind::Hidden); }
void DisabledFrame(benchmark::State& state) { Frames(state, FrameKind::Disabled); }

}  // namespace

BENCHMARK(DrawnFrame);
BENCHMARK(HiddenFrame);
BENCHMARK(DisabledFrame);
BENCHMARK_MAIN();
