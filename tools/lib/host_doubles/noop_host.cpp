/*
 * Gives fixed answers to the calls made on a renderer and a host. Entity messages take one detour:
 * their variadic argument is taken out first, then passed to the virtual SendFlag.
 */
#include "tools/lib/host_doubles/noop_host.h"

#include <cstdarg>

int32_t NoopRenderer::LoadTexture(const char*) { return 0; }
int32_t NoopRenderer::DrawTriangle(const ScreenVertex*, int32_t) { return 0; }
int32_t NoopRenderer::SetRenderState(int32_t, uint32_t) { return 0; }
int32_t NoopRenderer::GetRenderState(int32_t, uint32_t* value) {
    *value = 0;
    return 0;
}
float NoopRenderer::RayTest(const float*, const float*, float*, float*, float*, float*, int32_t, const int32_t*) {
    return 2.0f;
}

int32_t NoopHost::LookupId(const char*, const char*) { return 0; }
int32_t NoopHost::FindEntity(const char*, int32_t) { return 0; }
int32_t NoopHost::SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) {
    va_list rest;
    va_start(rest, format);
    // Read as a pointer whatever `format` says, so the caller must pass one there.
    const int32_t* flag = va_arg(rest, const int32_t*);
    va_end(rest);
    return SendFlag(code, target, zero, format, flag);
}
// A number to compare with, not an address to read through.
void* NoopHost::GetSubsystem(int32_t) { return reinterpret_cast<void*>(kSubsystemHandle); }
// The handle is ignored here, so a double that cares must check it.
Renderer* NoopHost::GetRenderer(void*) { return renderer_; }
Camera* NoopHost::GetCamera(int32_t) { return camera_; }
int32_t NoopHost::SendFlag(int32_t, int32_t, int32_t, const char*, const int32_t*) { return 0; }
