#pragma once

#include "host/camera.h"
#include "host/renderer.h"
#include "platform/platform.h"

// The host engine's object as the module uses it. The module calls these operations by their
// position in the host's table; positions it never calls are kept as Reserved so that every
// listed operation keeps its place.
class Host {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    // Called with ("model", "model"): the id that goes into the occlusion ray's id list.
    virtual int32_t LookupId(const char* name, const char* kind) = 0;
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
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
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    virtual void Reserved30() {}
    virtual void Reserved31() {}
    virtual void Reserved32() {}
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    virtual void Reserved41() {}
    virtual void Reserved42() {}
    virtual void Reserved43() {}
    // The id of the named entity, -1 when there is none.
    virtual int32_t FindEntity(const char* name, int32_t zero) = 0;
    virtual void Reserved45() {}
    virtual void Reserved46() {}
    virtual void Reserved47() {}
    // Delivers a message to an entity; the arguments after the format follow it.
    virtual int32_t SendEntityMessage(int32_t code, int32_t target, int32_t zero, const char* format, ...) = 0;
    virtual void Reserved49() {}
    virtual void Reserved50() {}
    virtual void Reserved51() {}
    virtual void* GetSubsystem(int32_t which) = 0;
    virtual void Reserved53() {}
    virtual void Reserved54() {}
    virtual void Reserved55() {}
    virtual void Reserved56() {}
    virtual void Reserved57() {}
    virtual void Reserved58() {}
    virtual void Reserved59() {}
    virtual void Reserved60() {}
    // Null when there is no renderer.
    virtual Renderer* GetRenderer(void* subsystem) = 0;
    virtual void Reserved62() {}
    virtual void Reserved63() {}
    virtual void Reserved64() {}
    virtual void Reserved65() {}
    virtual void Reserved66() {}
    virtual void Reserved67() {}
    virtual void Reserved68() {}
    virtual void Reserved69() {}
    virtual void Reserved70() {}
    virtual void Reserved71() {}
    virtual void Reserved72() {}
    virtual void Reserved73() {}
    virtual void Reserved74() {}
    virtual void Reserved75() {}
    virtual void Reserved76() {}
    // Null when there is no camera; otherwise valid for the entity's life.
    virtual Camera* GetCamera(int32_t which) = 0;

protected:
    ~Host() = default;
};
