/*
 * Works the entity through plain virtual calls on the module linked into the program, and reaches
 * the element table through the fields of LensFlare. Callers hold the entity as a void pointer,
 * which each operation casts back before use, so it must be one that Create gave and Destroy has
 * not yet deleted.
 */
#include <cstring>

#include "entity_calls.h"
#include "flare/factory.h"
#include "flare/lens_flare.h"
#include "flare_elements_of.h"

namespace entity_calls {
namespace {

Entity* AsEntity(void* entity) { return static_cast<Entity*>(entity); }

}  // namespace

// The path is ignored and loading cannot fail, which is why LoadProblem has nothing but an empty
// text to give.
bool LoadModule(const char*) { return true; }
bool LocateModule(const char*) { return true; }
const char* LoadProblem() { return ""; }
const char* ModulePath() { return "the linked module"; }
const char* LoadedModule() { return "the module linked into this program"; }
bool LoadsDlls() { return false; }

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
    // The cast goes through Entity, as AsEntity's does, so that the compiler can adjust the
    // address from base to derived class.
    const LensFlare* flare = static_cast<const LensFlare*>(static_cast<const Entity*>(entity));
    // Compares the whole textures array, so `textures` must point at no fewer entries than the
    // entity has.
    return flare->host == host && flare->renderer == renderer &&
           std::memcmp(flare->textures, textures, sizeof flare->textures) == 0;
}
void ReadElements(const void* entity, FlareElement* rows) {
    const LensFlare* flare = static_cast<const LensFlare*>(static_cast<const Entity*>(entity));
    // `rows` must have room for kFlareElementCount rows.
    for (int i = 0; i < kFlareElementCount; ++i) rows[i] = flare->elements[i];
}
void WriteElements(void* entity, const ElementTable& table) {
    FlareElementsOf(table, static_cast<LensFlare*>(AsEntity(entity))->elements);
}

}  // namespace entity_calls
