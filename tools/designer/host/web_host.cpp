/*
 * Passes the module's renderer and host calls on to the page's JavaScript and hands back its
 * answers. Pointers cross as they are, for the page to follow in the module's memory. For the
 * renderer and the camera the page only says whether there is one; the objects handed out are
 * those the constructor was given. No answer is kept, so the page is asked again at each call.
 */
#include "tools/designer/host/web_host.h"

#include <stdarg.h>

#include "platform/maths.h"
#include "platform/web/web_interface.h"

// The page's side. Addresses are offsets into the module's memory; the page reads what they
// point at there.
extern "C" {
PLATFORM_WEB_IMPORT("LookupId") int32_t PageLookupId(const char* name, const char* kind);
PLATFORM_WEB_IMPORT("FindEntity") int32_t PageFindEntity(const char* name, int32_t zero);
PLATFORM_WEB_IMPORT("SendFlag")
int32_t PageSendFlag(int32_t code, int32_t target, int32_t zero, const char* format, const int32_t* flag);
PLATFORM_WEB_IMPORT("GetSubsystem") uint32_t PageGetSubsystem(int32_t which);
// Non-zero when there is one.
PLATFORM_WEB_IMPORT("HasRenderer") int32_t PageHasRenderer(uint32_t subsystem);
PLATFORM_WEB_IMPORT("HasCamera") int32_t PageHasCamera(int32_t which);
PLATFORM_WEB_IMPORT("LoadTexture") int32_t PageLoadTexture(const char* fileName);
PLATFORM_WEB_IMPORT("DrawTriangle") int32_t PageDrawTriangle(const ScreenVertex* vertices, int32_t texture);
PLATFORM_WEB_IMPORT("SetRenderState") int32_t PageSetRenderState(int32_t state, uint32_t value);
PLATFORM_WEB_IMPORT("GetRenderState") int32_t PageGetRenderState(int32_t state, uint32_t* value);
// The answer's bits.
PLATFORM_WEB_IMPORT("RayTest")
uint32_t PageRayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                     float* scratchPoint, int32_t zero, const int32_t* ids);
}

int32_t WebRenderer::LoadTexture(const char* fileName) { return PageLoadTexture(fileName); }

int32_t WebRenderer::DrawTriangle(const ScreenVertex* vertices, int32_t texture) {
    return PageDrawTriangle(vertices, texture);
}

int32_t WebRenderer::SetRenderState(int32_t state, uint32_t value) { return PageSetRenderState(state, value); }

int32_t WebRenderer::GetRenderState(int32_t state, uint32_t* value) { return PageGetRenderState(state, value); }

float WebRenderer::RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                           float* scratchPoint, int32_t zero, const int32_t* ids) {
    // The answer crosses as an integer and only its bits are reinterpreted, not its value
    // converted: 0x3F800000 becomes 1.0, 0x80000000 becomes -0.
    return platform::BitsAsFloat(PageRayTest(from, to, scratchA, scratchB, scratchC, scratchPoint, zero, ids));
}

int32_t WebHost::LookupId(const char* name, const char* kind) { return PageLookupId(name, kind); }

int32_t WebHost::FindEntity(const char* name, int32_t zero) { return PageFindEntity(name, zero); }

// The module sends one message, its flag's address behind the format.
int32_t WebHost::SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) {
    // Takes exactly one variable argument, and as a pointer to int32_t; the format is passed on
    // without being parsed. A caller that gives no such pointer has undefined behaviour here.
    va_list rest;
    va_start(rest, format);
    const int32_t* flag = va_arg(rest, const int32_t*);
    va_end(rest);
    return PageSendFlag(code, target, zero, format, flag);
}

void* WebHost::GetSubsystem(int32_t which) {
    // An answer of 0 becomes a null pointer. The value is a handle of the page's, which
    // GetRenderer turns back into the same 32 bits.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(PageGetSubsystem(which)));
}

Renderer* WebHost::GetRenderer(void* subsystem) {
    return PageHasRenderer(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(subsystem))) != 0 ? renderer_ : nullptr;
}

Camera* WebHost::GetCamera(int32_t which) { return PageHasCamera(which) != 0 ? camera_ : nullptr; }
