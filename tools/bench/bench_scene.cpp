#include "bench_scene.h"

#include <cstdlib>
#include <new>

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

int32_t NoopRenderer::LoadTexture(const char*) { return 1; }
int32_t NoopRenderer::DrawTriangle(const ScreenVertex*, int32_t) { return 0; }
int32_t NoopRenderer::SetRenderState(int32_t, uint32_t) { return 0; }
int32_t NoopRenderer::GetRenderState(int32_t, uint32_t* value) {
    *value = 0;
    return 0;
}
float NoopRenderer::RayTest(const float*, const float*, float*, float*, float*, float*, int32_t, const int32_t*) {
    return rayResult;
}

int32_t NoopHost::LookupId(const char*, const char*) { return 1; }
int32_t NoopHost::FindEntity(const char*, int32_t) { return 2; }
int32_t NoopHost::SendEntityMessage(int32_t, int32_t, int32_t, const char*, ...) { return 0; }
void* NoopHost::GetSubsystem(int32_t) { return this; }
Renderer* NoopHost::GetRenderer(void*) { return &renderer_; }
Camera* NoopHost::GetCamera(int32_t) { return &camera_; }

namespace {

uint64_t allocations = 0;

}  // namespace

uint64_t HeapAllocations() { return allocations; }

// Every allocation of the process goes through here, so a frame that allocates shows.
void* operator new(std::size_t size) {
    ++allocations;
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
