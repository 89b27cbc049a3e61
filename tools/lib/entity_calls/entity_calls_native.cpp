/*
 * Answers the loading calls with constants and passes each entity call straight to linked_module,
 * because the module is already part of the program and nothing has to be found or loaded. No
 * state is kept here, so the loading calls need no particular order. A caller that wants the table
 * of functions instead of the single calls gets the linked module's own table from Loaded.
 */
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/entity_calls/linked_module.h"
#include "tools/lib/program/exit_status.h"

namespace entity_calls {

bool LoadModule(const char*) { return true; }
bool UnloadModule() { return true; }
bool LocateModule(const char*) { return true; }
bool LoadLocatedModule() { return true; }
bool DirectionFlagAtLoad() { return false; }
const char* LoadProblem() { return ""; }
// LoadModule and LocateModule always succeed here, so this is only a fixed partner to the empty
// LoadProblem.
int LoadProblemStatus() { return kStatusUsageOrAccess; }
const char* ModulePath() { return "the linked module"; }
const char* LoadedModule() { return "the module linked into this program"; }
bool LoadsDlls() { return false; }
const EntityCalls& Loaded() { return Linked(); }

void* Create() { return linked_module::Create(); }
int32_t Init(void* entity, Host* host) { return linked_module::Init(entity, host); }
int32_t SetTimeStep(void* entity, uint32_t milliseconds) { return linked_module::SetTimeStep(entity, milliseconds); }
int32_t Render(void* entity) { return linked_module::Render(entity); }
int32_t OnMessage(void* entity, Message* message) { return linked_module::OnMessage(entity, message); }
void Destroy(void* entity) { linked_module::Destroy(entity); }
bool HoldsLensFlareFields(const void* entity, const Host* host, const Renderer* renderer, const int32_t* textures) {
    return linked_module::HoldsLensFlareFields(entity, host, renderer, textures);
}
void ReadElements(const void* entity, FlareElement* rows) { linked_module::ReadElements(entity, rows); }
void WriteElementRows(void* entity, const FlareElement* rows) { linked_module::WriteElements(entity, rows); }

}  // namespace entity_calls
