#pragma once

#include "platform/platform.h"

class Host;
struct Message;

// The root of every host entity. The host calls these operations by their position in the
// table, so their order is the contract; every default does nothing.
class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject();                                        // 0
    virtual int32_t Init(Host* host);                             // 1
    virtual int32_t Operation2(int32_t value);                    // 2
    virtual int32_t SetTimeStep(uint32_t milliseconds);           // 3
    virtual int32_t Render(int32_t a, int32_t b);                 // 4
    virtual int32_t OnCommand(int32_t id, int32_t a, int32_t b);  // 5
    virtual int32_t OnMessage(Message* message);                  // 6
    virtual int32_t Operation7(int32_t value);                    // 7
    virtual int32_t Operation8(int32_t a, int32_t b);             // 8
    virtual void Operation9(int32_t value);                       // 9
    virtual void Operation10(int32_t a, int32_t b);               // 10

    // Entities live on the module's heap: they are constructed in memory from it and their
    // deleting destructor returns the memory there.
    static void* operator new(size_t, void* place) noexcept { return place; }
    static void operator delete(void* memory) noexcept;
};
static_assert(sizeof(BaseObject) == 4, "only the table reference");
