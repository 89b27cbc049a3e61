#pragma once

#include "entity/message_target.h"

constexpr int32_t kEntityKind = 16;
constexpr int32_t kParamCount = 6;

// The type through which the host holds every entity: the base state and the parameters.
// The fields the module never reads are kept as reserved so that the rest keep their places.
class Entity : public MessageTarget {
public:
    Entity();
    int32_t Init(Host* host) override;                     // 1
    int32_t SetTimeStep(uint32_t milliseconds) override;   // 3
    int32_t Render(int32_t a, int32_t b) override;         // 4
    virtual int32_t SetParam(int32_t index, float value);  // 13
    virtual int32_t SetParams(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4,
                              uint32_t p5);  // 14

    uint32_t reserved0[2];
    int32_t kind;
    int32_t minusOne;
    uint32_t reserved1;
    int32_t one;
    uint32_t reserved2[26];
    uint32_t zeroBlock16[16];
    uint32_t reserved3[16];
    uint32_t zeroBlock3[3];
    uint32_t reserved4[12];
    float params[kParamCount];
};
static_assert(offsetof(Entity, kind) == 12, "Entity layout");
static_assert(offsetof(Entity, minusOne) == 16, "Entity layout");
static_assert(offsetof(Entity, one) == 24, "Entity layout");
static_assert(offsetof(Entity, zeroBlock16) == 132, "Entity layout");
static_assert(offsetof(Entity, zeroBlock3) == 260, "Entity layout");
static_assert(offsetof(Entity, params) == 320, "Entity layout");
static_assert(sizeof(Entity) == 344, "Entity layout");
