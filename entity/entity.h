#pragma once

#include "entity/message_target.h"
#include "host/entity_layout.h"

constexpr int32_t kEntityKind = 16;
constexpr int32_t kParamCount = 6;

// The type through which the host holds every entity: the base state and the parameters.
// The fields the module never reads are named by their byte offset: the interface gives them
// no role, only a value (`valueAt16`), a block of zeros (`blockAt132`) or storage left alone
// (`storageAt4`), which keeps the rest in their places.
class Entity : public MessageTarget {
public:
    Entity();
    int32_t Init(Host* host) override;
    int32_t SetTimeStep(uint32_t milliseconds) override;
    int32_t Render(int32_t a, int32_t b) override;
    virtual int32_t SetParam(int32_t index, float value);
    virtual int32_t SetParams(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4, uint32_t p5);

    uint32_t storageAt4[2];
    int32_t kind;
    int32_t valueAt16;
    uint32_t storageAt20;
    int32_t valueAt24;
    uint32_t storageAt28[26];
    uint32_t blockAt132[16];
    uint32_t storageAt196[16];
    uint32_t blockAt260[3];
    uint32_t storageAt272[12];
    float params[kParamCount];
};
static_assert(offsetof(Entity, kind) == entity_field::kKind, "Entity layout");
static_assert(offsetof(Entity, valueAt16) == entity_field::kValueAt16, "Entity layout");
static_assert(offsetof(Entity, valueAt24) == entity_field::kValueAt24, "Entity layout");
static_assert(offsetof(Entity, blockAt132) == entity_field::kBlockAt132, "Entity layout");
static_assert(offsetof(Entity, blockAt260) == entity_field::kBlockAt260, "Entity layout");
static_assert(offsetof(Entity, params) == entity_field::kParams, "Entity layout");
static_assert(sizeof(Entity) == entity_field::kEntitySize, "Entity layout");
