/*
 * Calls the lens flare compiled into the program through ordinary C++ methods, behind the same
 * void-pointer functions that a DLL is driven by. Entity calls go through Entity, while the
 * functions that look at fields or elements need LensFlare itself. The kLinked table at the end
 * offers these functions as an EntityCalls, so code written against the table can run on either
 * module.
 */
#include "tools/lib/entity_calls/linked_module.h"

#include <cstring>

#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "tools/lib/entity_calls/entity_calls.h"

namespace linked_module {
namespace {

Entity* AsEntity(void* entity) { return static_cast<Entity*>(entity); }
// Goes by way of Entity instead of casting the void pointer straight to LensFlare, so that the
// compiler can adjust the address if the base does not lie at the start of the object.
LensFlare* AsFlare(void* entity) { return static_cast<LensFlare*>(AsEntity(entity)); }
const LensFlare* AsFlare(const void* entity) {
    return static_cast<const LensFlare*>(static_cast<const Entity*>(entity));
}

}  // namespace

void* Create() { return CreateEntity(nullptr); }
int32_t Init(void* entity, Host* host) { return AsEntity(entity)->Init(host); }
int32_t SetTimeStep(void* entity, uint32_t milliseconds) { return AsEntity(entity)->SetTimeStep(milliseconds); }
int32_t Render(void* entity) { return AsEntity(entity)->Render(0, 0); }
int32_t OnCommand(void* entity, int32_t id, int32_t a, int32_t b) { return AsEntity(entity)->OnCommand(id, a, b); }
int32_t OnMessage(void* entity, Message* message) { return AsEntity(entity)->OnMessage(message); }
int32_t SetParam(void* entity, int32_t index, float value) { return AsEntity(entity)->SetParam(index, value); }
int32_t SetParams(void* entity, const uint32_t (&v)[6]) {
    return AsEntity(entity)->SetParams(v[0], v[1], v[2], v[3], v[4], v[5]);
}
void Destroy(void* entity) { delete AsEntity(entity); }
// The linked module is the lens flare itself; only its fields are checked.
bool HoldsLensFlareFields(const void* entity, const Host* host, const Renderer* renderer, const int32_t* textures) {
    // The comparison covers the size of the flare's own array, so `textures` must point to at
    // least that many handles.
    const LensFlare* flare = AsFlare(entity);
    return flare->host == host && flare->renderer == renderer &&
           std::memcmp(flare->textures, textures, sizeof flare->textures) == 0;
}
void ReadElements(const void* entity, FlareElement* rows) {
    std::memcpy(rows, AsFlare(entity)->elements, sizeof AsFlare(entity)->elements);
}
// Copies the whole table, so `rows` must hold as many elements as the flare does; there is no
// partial write.
void WriteElements(void* entity, const FlareElement* rows) {
    std::memcpy(AsFlare(entity)->elements, rows, sizeof AsFlare(entity)->elements);
}

}  // namespace linked_module

namespace entity_calls {
namespace {

// The compiler makes these calls: they break no promise of the calling convention.
uint32_t NoCallBreaches() { return 0; }

// The entries are matched to the EntityCalls members by position, so a new member needs its entry
// at the same place here.
const EntityCalls kLinked = {linked_module::Create,   linked_module::Init,         linked_module::SetTimeStep,
                             linked_module::Render,   linked_module::OnCommand,    linked_module::OnMessage,
                             linked_module::SetParam, linked_module::SetParams,    linked_module::Destroy,
                             NoCallBreaches,          linked_module::WriteElements};

}  // namespace

const EntityCalls& Linked() { return kLinked; }

}  // namespace entity_calls
