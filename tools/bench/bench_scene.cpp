/*
 * Brings a flare to the state one kind of benchmark frame needs, and counts heap allocations
 * across the process. Prepare sets the camera and light, then renders two frames so that the fade
 * has settled under the chosen ray answer before anything is measured. The replaced operator new
 * and malloc raise one counter, which HeapAllocations reads.
 */
#include "tools/bench/bench_scene.h"

#include <cstdlib>
#include <new>

#include "flare/factory.h"
#include "host/message.h"
#include "tools/lib/host_doubles/light_message.h"

bool ParseFrameKind(const std::string& name, FrameKind& kind) {
    if (name == "drawn") {
        kind = FrameKind::Drawn;
    } else if (name == "hidden") {
        kind = FrameKind::Hidden;
    } else if (name == "disabled") {
        kind = FrameKind::Disabled;
    } else {
        return false;
    }
    return true;
}

void Prepare(BenchScene& s, FrameKind kind) {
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

float BenchRenderer::RayTest(const float*, const float*, float*, float*, float*, float*, int32_t, const int32_t*) {
    return rayResult;
}

namespace {

uint64_t allocations = 0;

}  // namespace

uint64_t HeapAllocations() { return allocations; }

// Every allocation of the process goes through here, so a frame that allocates shows.
void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
    // request asks for one byte.
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    ++allocations;
    // Goes to glibc's own entry point, as calling malloc here would recurse without end.
    return __libc_malloc(size);
}
