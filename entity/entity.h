#pragma once

#include "entity/message_target.h"
#include "host/entity_layout.h"

constexpr int32_t kEntityKind = 16;
constexpr int32_t kParamCount = 6;

// The type through which the host holds every entity: the base state and the parameters.
// The fields the module never reads are kept as reserved so that the rest keep their places.
class Entity : public MessageTarget {
public:
    Entity();
    int32_t Init(Host* host) override;
    int32_t SetTimeStep(uint32_t milliseconds) override;
    int32_t Render(int32_t a, int32_t b) override;
    virtual int32_t SetParam(int32_t index, float value);
    virtual int32_t SetParams(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4, uint32_t p5);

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
static_assert(offsetof(Entity, kind) == entity_field::kKind, "Entity layout");
static_assert(offsetof(Entity, minusOne) == entity_field::kMinusOne, "Entity layout");
static_assert(offsetof(Entity, one) == entity_field::kOne, "Entity layout");
static_assert(offsetof(Entity, zeroBlock16) == entity_field::kZeroBlock16, "Entity layout");
static_assert(offsetof(Entity, zeroBlock3) == entity_field::kZeroBlock3, "Entity layout");
static_assert(offsetof(Entity, params) == entity_field::kParams, "Entity layout");
static_assert(sizeof(Entity) == entity_field::kEntitySize, "Entity layout");
