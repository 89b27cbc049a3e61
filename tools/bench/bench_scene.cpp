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
