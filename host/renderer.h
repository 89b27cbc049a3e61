#pragma once

#include "host/screen_vertex.h"
#include "platform/platform.h"

enum RenderState : int32_t {
    RS_ZWRITEENABLE = 14,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
};

enum BlendFactor : uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
};

// What Direct3D puts in each of those states when a device is made: what a state is put back
// to when the renderer cannot say what it held.
constexpr uint32_t Direct3DDefault(RenderState state) {
    switch (state) {
        case RS_ZWRITEENABLE: return 1;
        case RS_SRCBLEND: return BLEND_ONE;
        case RS_DESTBLEND: return BLEND_ZERO;
        case RS_ALPHABLENDENABLE: return 0;
        case RS_FOGENABLE: return 0;
    }
    return 0;
}

// The host's renderer. The module calls these operations by their position in the table;
// positions it never calls are kept as Reserved so that every listed operation keeps its place.
class Renderer {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    // A handle; negative when the texture cannot be loaded.
    virtual int32_t LoadTexture(const char* fileName) = 0;
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    // Takes three consecutive vertices during the call.
    virtual int32_t DrawTriangle(const ScreenVertex* vertices, int32_t texture) = 0;
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual int32_t SetRenderState(int32_t state, uint32_t value) = 0;
    virtual int32_t GetRenderState(int32_t state, uint32_t* value) = 0;
    virtual void Reserved29() {}
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    // Occlusion test along a ray; above 1.0 means a clear view. The four scratch places are
    // written by the renderer and not read back.
    virtual float RayTest(const float* from, const float* to, float* scratchA, float* scratchB, float* scratchC,
                          float* scratchPoint, int32_t zero, const int32_t* ids) = 0;

protected:
    ~Renderer() = default;
};
