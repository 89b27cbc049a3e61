/*
 * Loads an entity DLL and reaches its objects through numbered slots and fixed field offsets,
 * since the program has only a void pointer to each. One EntityModule serves the whole program, so
 * the path, problem and description reported here are those of the latest load. The Dll functions
 * fill one table, kDll, and the plain functions below it go through that table, so both routes end
 * in the same calls. A module has to be loaded before Create can be of use.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "flare/flare_element.h"
#include "flare/flare_resources.h"
#include "tools/lib/entity_calls/entity_calls.h"
#include "tools/lib/entity_calls/linked_module.h"
#include "tools/lib/program/exit_status.h"
#include "tools/lib/windows/entity_module.h"
#include "tools/lib/windows/entity_slots.h"
#include "tools/lib/windows/module_file.h"

namespace entity_calls {
namespace {

EntityModule module;
// Kept at file scope because LoadedModule hands out its c_str(); that pointer holds only until
// Describe next assigns the text.
std::string loaded;

void Describe() {
    const std::string version = FileVersion(module.path());
    loaded = module.path() + (version.empty() ? ", which has no version resource" : ", version " + version);
}

}  // namespace

bool LoadModule(const char* dllPath) {
    if (!module.Load(dllPath)) return false;
    Describe();
    return true;
}

// Needs no Describe of its own: LocateModule already wrote the description when it found the file.
bool LoadLocatedModule() { return module.LoadLocated(); }

bool DirectionFlagAtLoad() { return module.directionFlagAtLoad(); }

bool UnloadModule() { return module.Unload(); }

bool LocateModule(const char* dllPath) {
    if (!module.Locate(dllPath)) return false;
    Describe();
    return true;
}

const char* ModulePath() { return module.path().c_str(); }
const char* LoadedModule() { return loaded.c_str(); }
const char* LoadProblem() { return module.problem().c_str(); }
int LoadProblemStatus() { return module.unreadable() ? kStatusUsageOrAccess : kStatusBadContent; }
bool LoadsDlls() { return true; }

namespace {

// Reading the count also sets it to zero, so each answer covers only the calls made since the
// previous one. A second reading straight after the first gives 0.
uint32_t DllCallBreaches() {
    const uint32_t breaches = checkedCallBreaches;
    checkedCallBreaches = 0;
    return breaches;
}

void* DllCreate() { return module.Create(); }
int32_t DllInit(void* entity, Host* host) { return CallSlot<int32_t>(entity, slot::kInit, host); }
int32_t DllSetTimeStep(void* entity, uint32_t milliseconds) {
    return CallSlot<int32_t>(entity, slot::kSetTimeStep, milliseconds);
}
int32_t DllRender(void* entity) { return CallSlot<int32_t>(entity, slot::kRender, 0, 0); }
int32_t DllOnCommand(void* entity, int32_t id, int32_t a, int32_t b) {
    return CallSlot<int32_t>(entity, slot::kOnCommand, id, a, b);
}
int32_t DllOnMessage(void* entity, Message* message) { return CallSlot<int32_t>(entity, slot::kOnMessage, message); }
int32_t DllSetParam(void* entity, int32_t index, float value) {
    return CallSlot<int32_t>(entity, slot::kSetParam, index, value);
}
int32_t DllSetParams(void* entity, const uint32_t (&v)[6]) {
    return CallSlot<int32_t>(entity, slot::kSetParams, v[0], v[1], v[2], v[3], v[4], v[5]);
}
void DllWriteElementRows(void* entity, const FlareElement* rows) {
    std::memcpy(static_cast<char*>(entity) + field::kElements, rows, sizeof(FlareElement) * kFlareElementCount);
}

// Filled by position, so the order must follow the members of EntityCalls. Two entries of the same
// type put the wrong way round would still compile.
const EntityCalls kDll = {DllCreate,   DllInit,      DllSetTimeStep, DllRender,       DllOnCommand,       DllOnMessage,
                          DllSetParam, DllSetParams, DestroyEntity,  DllCallBreaches, DllWriteElementRows};

}  // namespace

const EntityCalls& Loaded() { return kDll; }

void* Create() { return kDll.Create(); }
int32_t Init(void* entity, Host* host) { return kDll.Init(entity, host); }
int32_t SetTimeStep(void* entity, uint32_t milliseconds) { return kDll.SetTimeStep(entity, milliseconds); }
int32_t Render(void* entity) { return kDll.Render(entity); }
int32_t OnMessage(void* entity, Message* message) { return kDll.OnMessage(entity, message); }
void Destroy(void* entity) { kDll.Destroy(entity); }
// Tells whether the memory behind an entity looks like an initialised lens flare. The entity may
// be some other, smaller object, so the pages are checked before any field is read; a read past
// mapped memory would end the program.
bool HoldsLensFlareFields(const void* entity, const Host* host, const Renderer* renderer, const int32_t* textures) {
    // Every page the lens flare's record would cover must be committed and writable.
    const char* begin = static_cast<const char*>(entity);
    const char* end = begin + field::kSize;
    for (const char* at = begin; at < end;) {
        MEMORY_BASIC_INFORMATION region;
        // VirtualQuery describes a run of pages that share one state and protection. A guard page
        // is refused because touching it raises an exception.
        if (VirtualQuery(at, &region, sizeof region) != sizeof region || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) == 0 || (region.Protect & PAGE_GUARD) != 0) {
            return false;
        }
        // Steps to the end of the run, not by one page: a run based at 0x10000 of size 0x3000
        // continues at 0x13000, so a record ending at 0x12800 takes one query.
        at = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    int32_t held[kFlareTextureCount];
    std::memcpy(held, begin + field::kTextures, sizeof held);
    return ReadField<const void*>(entity, field::kHost) == host &&
           ReadField<const void*>(entity, field::kRenderer) == renderer &&
           std::memcmp(held, textures, sizeof held) == 0;
}
void ReadElements(const void* entity, FlareElement* rows) {
    std::memcpy(rows, static_cast<const char*>(entity) + field::kElements, sizeof(FlareElement) * kFlareElementCount);
}
void WriteElementRows(void* entity, const FlareElement* rows) { kDll.WriteElementRows(entity, rows); }

}  // namespace entity_calls
