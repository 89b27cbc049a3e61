#pragma once

#include "platform/platform.h"

class Host;
struct Message;

// The root of every host entity. The host calls these operations by their position in the
// table, so their order is the contract (entity_slot in host/entity_layout.h, which the native
// table-position test holds them to); every default does nothing.
class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject();
    virtual int32_t Init(Host* host);
    virtual int32_t Operation2(int32_t value);
    virtual int32_t SetTimeStep(uint32_t milliseconds);
    virtual int32_t Render(int32_t a, int32_t b);
    virtual int32_t OnCommand(int32_t id, int32_t a, int32_t b);
    virtual int32_t OnMessage(Message* message);
    virtual int32_t Operation7(int32_t value);
    virtual int32_t Operation8(int32_t a, int32_t b);
    virtual void Operation9(int32_t value);
    virtual void Operation10(int32_t a, int32_t b);

    // Entities live on the module's heap: they are constructed in memory from it and their
    // deleting destructor returns the memory there.
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* memory) noexcept;
};
static_assert(sizeof(BaseObject) == 4, "only the table reference");
